/*
 * Turns twelve slider positions into gains and frequencies and hands them to the editor's
 * equaliser. The sliders are the source: sldEQ_Change rebuilds sngEqGains and sngEqFreqs from
 * them, and presets store and restore slider positions, not decibels. Apply refreshes both arrays
 * once more, edits the selection and closes the window.
 */
#include "editor/filters/frmWme.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "editor/filters/FilterPresets.h"
#include "editor/filters/FilterSelection.h"

namespace editor::filters {

namespace {
constexpr int kSliderLeft = 840, kSliderPitch = 480, kSliderTop = 240, kSliderHeight = 2175;
}

frmWmeForm::frmWmeForm(EffectHost& host) : Form("frmWme"), host_(host) {
  // The sliders share one handler. It ignores the index and reads all bands again, so Form_Load
  // and Apply can call it with 0 to refresh everything.
  sldEQ.bind(&Slider::Change, [this](int Index) { sldEQ_Change(Index); });
  Command1.Click = [this] { Command1_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  File1.Click = [this] { File1_Click(); };
  Timer2.Tick = [this] { Timer2_Timer(); };
}

void frmWmeForm::Design() {
  setCaption("Equalizer effects");
  setBorderStyle(vbFixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(6945, 5520);
  Frame8.Move(120, 120, 6705, 2895);
  for (int i = 0; i < kEqBands; ++i) {
    Slider& s = sldEQ[i];
    // The last band starts at 840 + 11 * 480 = 6120 and ends at 6555, inside the frame's width of
    // 6705. More bands or a wider pitch would need a wider frame.
    s.Move(kSliderLeft + i * kSliderPitch, kSliderTop, 435, kSliderHeight);
    s.setOrientation(ccOrientationVertical);
    s.setMin(kEqSliderMin);
    s.setMax(kEqSliderMax);
    s.setValue(0);
    s.setSmallChange(1);
    s.setLargeChange(5);
    s.setTickFrequency(5);
    s.setTickStyle(sldBoth);
    // The tag carries the band's frequency as text, which sldEQ_Change reads back; a slider
    // without it would have no frequency.
    s.setTag(eqBandTags()[size_t(i)]);
    lblBand[i].Move(kSliderLeft + i * kSliderPitch - 30, kSliderTop + kSliderHeight + 60, 495, 375);
    lblBand[i].setCaption(eqBandCaptions()[size_t(i)]);
    lblBand[i].setAlignment(vbCenter);
    lblBand[i].setWordWrap(true);
  }
  lblScaleTop.Move(60, kSliderTop + 30, 735, 225);
  lblScaleTop.setCaption("20 dB ");
  // The slider's middle is at 240 + 1087 = 1327; raising the label by 110, about half its height,
  // puts its top at 1217.
  lblScaleMid.Move(60, kSliderTop + kSliderHeight / 2 - 110, 735, 225);
  lblScaleMid.setCaption("0 dB");
  lblScaleBottom.Move(60, kSliderTop + kSliderHeight - 255, 735, 225);
  lblScaleBottom.setCaption("-20 dB");
  for (Label* l : {&lblScaleTop, &lblScaleMid, &lblScaleBottom}) l->setAlignment(vbRightJustify);
  designPresetFrame(Frame1, Label7, txtSetting, Command4, File1, Command5, 120, 3120);
  Command1.Move(5640, 4680, 1095, 420);
  Command1.setCaption("Apply");
  Timer2.setInterval(1000);
  Timer2.setEnabled(true);
}

void frmWmeForm::Form_Initialize() { KeepOnTop(*this, true); }

void frmWmeForm::Form_Load() {
  // Both arrays start as zeros, so they are filled here before any slider has moved.
  sldEQ_Change(0);
  pointPresetList(File1, store());
  selectFirstPreset(File1);
}

PresetStore frmWmeForm::store() const { return presetStore(host_.strTempDrive(), "EQ"); }

void frmWmeForm::sldEQ_Change(int) {
  for (int i = 0; i < kEqBands; ++i) sngEqGains[size_t(i)] = eqGainOfSlider(sldEQ[i].Value());
  for (int i = 0; i < kEqBands; ++i) sngEqFreqs[size_t(i)] = eqFrequencyOfTag(sldEQ[i].Tag());
}

// A file with fewer values than bands sets the first sliders and leaves the rest where they were.
// When a value is out of range, the sliders already set keep their new positions.
void frmWmeForm::File1_Click() {
  const std::vector<int32_t> values = loadSelectedPreset(File1, store(), kEqBands);
  for (int k = 0; k < int(values.size()); ++k) {
    const int v = values[size_t(k)];
    if (v < kEqSliderMin || v > kEqSliderMax) return;  // the reading ends at a value out of range
    sldEQ[k].setValue(v);
  }
}

// Saves the raw positions in band order, the form File1_Click puts straight back into the sliders.
void frmWmeForm::Command4_Click() {
  std::vector<int32_t> values;
  for (int i = 0; i < kEqBands; ++i) values.push_back(sldEQ[i].Value());
  createPreset(File1, txtSetting, store(), values);
}

void frmWmeForm::Command5_Click() { deleteSelectedPreset(File1, store()); }

void frmWmeForm::Command1_Click() {
  sldEQ_Change(0);
  // The equaliser works on copies, so a later slider event that rewrites the members cannot change
  // a running edit.
  const std::vector<float> gains = sngEqGains, freqs = sngEqFreqs;
  host_.Stop();
  AudioEditor2& editor = host_.AudioEditor1();
  select_it(editor);
  editor.Transform().Equalizer(gains, freqs);
  // The window goes first; editor refers to the host's control, not to this form's, so it can
  // still be used afterwards.
  Unload();
  clearSelection(editor);
}

void frmWmeForm::Timer2_Timer() { KeepOnTop(*this, true); }

}  // namespace editor::filters
