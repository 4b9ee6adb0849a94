/*
 * Offers one low-pass filter with its two values and, on Apply, follows it with an amplification
 * and a normalisation. The up-downs hold the values; the locked text boxes only mirror them
 * through valuesChanged. Ranges and start values come from the LowPass row of the filter table, so
 * a change there also reaches this window. Picking an entry in File1 writes the up-downs, and
 * creating a setting reads them.
 */
#include "editor/filters/frmCrakleFilter.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "editor/filters/FilterPresets.h"
#include "editor/filters/FilterSelection.h"
#include "editor/filters/FilterTable.h"
#include "platform/core/VbError.h"

namespace editor::filters {

namespace {
constexpr float kAmplifyPercent = 180.0f;
constexpr float kNormalizePercent = 100.0f;
}  // namespace

frmCrakleFilterForm::frmCrakleFilterForm(EffectHost& host) : Form("frmCrakleFilter"), host_(host) {
  udLowPassFreq.Change = [this] { valuesChanged(); };
  udLowPassSteep.Change = [this] { valuesChanged(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  File1.Click = [this] { File1_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmCrakleFilterForm::Design() {
  setCaption("Advanced filter options...");
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpOwner);
  setClientSize(5205, 3765);
  Frame16.Move(120, 120, 4995, 675);
  Frame16.setCaption("Crackle and Hiss Filter");
  Label16.Move(240, 300, 900, 255);
  Label16.setCaption("Central Freq:");
  Label16.setAlignment(vbRightJustify);
  txtLowPassFreq.Move(1200, 240, 675, 285);
  udLowPassFreq.Move(1920, 240, 240, 285);
  Label27.Move(2520, 300, 480, 255);
  Label27.setCaption("Steep:");
  txtLowPassSteep.Move(3000, 240, 675, 285);
  udLowPassSteep.Move(3720, 240, 240, 285);
  for (TextBox* t : {&txtLowPassFreq, &txtLowPassSteep}) {
    t->setLocked(true);
    t->setAlignment(vbCenter);
  }
  // The limits are set before the start value, so that 50 is assigned to a control which already
  // allows 50 to 44100.
  const FilterValueSpec& freq = filterSpec(FilterKind::LowPass).frequency;
  udLowPassFreq.setMin(freq.min);
  udLowPassFreq.setMax(freq.max);
  udLowPassFreq.setIncrement(freq.step);
  udLowPassFreq.setValue(freq.start);
  const FilterValueSpec& steep = filterSpec(FilterKind::LowPass).second;
  udLowPassSteep.setMin(steep.min);
  udLowPassSteep.setMax(steep.max);
  udLowPassSteep.setIncrement(steep.step);
  udLowPassSteep.setValue(steep.start);
  Command2.Move(120, 960, 1095, 420);
  Command2.setCaption("Cancel");
  Command1.Move(3980, 960, 1095, 420);
  Command1.setCaption("Apply");
  // The frame is 4455 by 2055 twips, so from (360, 1560) it ends at (4815, 3615), inside the
  // client area of 5205 by 3765.
  designPresetFrame(Frame1, Label7, txtSetting, Command4, File1, Command5, 360, 1560);
  Timer1.setInterval(1000);
  Timer1.setEnabled(true);
}

void frmCrakleFilterForm::Form_Initialize() { KeepOnTop(*this, true); }

// The text boxes are filled first because an empty list loads nothing, and they would then have no
// values to show. The list must have its folder before its first entry can be selected.
void frmCrakleFilterForm::Form_Load() {
  valuesChanged();
  pointPresetList(File1, store());
  selectFirstPreset(File1);
}

PresetStore frmCrakleFilterForm::store() const { return presetStore(host_.strTempDrive(), "Hiss"); }

void frmCrakleFilterForm::valuesChanged() {
  txtLowPassFreq.setText(QString::number(udLowPassFreq.Value()));
  txtLowPassSteep.setText(QString::number(udLowPassSteep.Value()));
}

// Reads both values first, then stops the host before the sound is edited. select_it comes before
// each of the three steps: it keeps a selection that is still there and takes the whole sound if
// there is none. Normalising comes last, so it works on the amplified result. nEffectCode is left
// alone, whereas Cancel sets it to 0.
void frmCrakleFilterForm::Command1_Click() {
  const int frequency = udLowPassFreq.Value(), steep = udLowPassSteep.Value();
  host_.Stop();
  AudioEditor2& editor = host_.AudioEditor1();
  select_it(editor);
  applyFilter(editor.Transform(), FilterKind::LowPass, editor.FileInfo().SampleRate(), frequency, steep);
  select_it(editor);
  editor.Transform().Amplify(kAmplifyPercent);
  select_it(editor);
  editor.Transform().Normalize(kNormalizePercent, true);
  clearSelection(editor);
  Screen::setMousePointer(vbDefault);
  Unload();
}

void frmCrakleFilterForm::Command2_Click() {
  nEffectCode = 0;
  Unload();
}

void frmCrakleFilterForm::Command4_Click() {
  // The order, frequency then steepness, must match File1_Click, which reads the lines back by
  // position.
  createPreset(File1, txtSetting, store(), {udLowPassFreq.Value(), udLowPassSteep.Value()});
}

void frmCrakleFilterForm::File1_Click() {
  const std::vector<int32_t> values = loadSelectedPreset(File1, store(), 2);
  try {
    if (values.size() > 0) udLowPassFreq.setValue(values[0]);
    if (values.size() > 1) udLowPassSteep.setValue(values[1]);
  } catch (const platform::VbError&) {
    // A value the up-down refuses ends the load; the values set before it stay.
  }
}

void frmCrakleFilterForm::Command5_Click() { deleteSelectedPreset(File1, store()); }

// Runs every 1000 ms and repeats what Form_Initialize did once, so the window returns to the top
// if it has lost that place.
void frmCrakleFilterForm::Timer1_Timer() { KeepOnTop(*this, true); }

}  // namespace editor::filters
