/*
 * Shows one filter's frame at a time, runs the ticked filters over the selection and saves or
 * loads their values as presets. The table rows_ ties each filter's controls to its FilterSpec,
 * and layout, ticking, presets and Apply go through it. A menu code enters by ShowFilter, which
 * ticks the filter and may load the window on the way, so Form_Load has to find the code already
 * stored. After that presetCode_ decides whose folder the preset list and buttons use, while the
 * ticked boxes decide which values are read or applied.
 */
#include "editor/filters/frmFilter.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "editor/filters/FilterPresets.h"
#include "editor/filters/FilterSelection.h"
#include "platform/core/VbError.h"

namespace editor::filters {

namespace {
constexpr int kFrameLeft = 120, kFrameTop = 120, kFrameWidth = 4995, kFrameHeight = 675;
constexpr int kRowTop = 240;
}  // namespace

frmFilterForm::frmFilterForm(EffectHost& host) : Form("frmFilter"), host_(host) {
  using K = FilterKind;
  auto row = [](K k, Frame& f, CheckBox& b, Label& l1, TextBox& t1, UpDown& u1, Label& l2, TextBox& t2,
                UpDown& u2) { return FilterRow{&filterSpec(k), &f, &b, &l1, &t1, &u1, &l2, &t2, &u2}; };
  // The rows must stand in the numeric order of FilterKind, because passAndShelfChanged uses the
  // kind as the index. The same order decides which row firstTicked finds and in which order Apply
  // runs the filters.
  rows_ = {
      row(K::LowPass, Frame16, chLowPass, lblLowPassFreq, txtLowPassFreq, udLowPassFreq, lblLowPassSteep,
          txtLowPassSteep, udLowPassSteep),
      row(K::HighPass, Frame19, chHighPass, lblHighPassFreq, txtHighPassFreq, udHighPassFreq, lblHighPassSteep,
          txtHighPassSteep, udHighPassSteep),
      row(K::BandPass, Frame20, chBandPass, lblBandPassFreq, txtBandPassFreq, udBandPassFreq, lblBandPassSteep,
          txtBandPassSteep, udBandPassSteep),
      row(K::Notch, Frame21, chNotch, lblNotchFreq, txtNotchFreq, udNotchFreq, lblNotchSteep, txtNotchSteep,
          udNotchSteep),
      row(K::LowShelf, Frame7, chLowShelf, lblLowShelfFreq, txtLowShelfFreq, udLowShelfFreq, lblLowShelfGain,
          txtLowShelfGain, udLowShelfGain),
      row(K::HighShelf, Frame6, chHighShelf, lblHighShelfFreq, txtHighShelfFreq, udHighShelfFreq,
          lblHighShelfGain, txtHighShelfGain, udHighShelfGain),
      row(K::PeakEQ, Frame1, chEQ, lblEQFreq, Text2, UpDown2, lblEQGain, Text1, UpDown1),
  };
  for (const FilterRow& r : rows_) {
    // The peak EQ is left out here because passAndShelfChanged does not refresh its boxes; its two
    // up-downs get handlers of their own below.
    if (r.spec->kind == K::PeakEQ) continue;
    r.ud1->Change = [this] { passAndShelfChanged(); };
    r.ud2->Change = [this] { passAndShelfChanged(); };
  }
  // The peak EQ's numbering runs against its row: UpDown2 and Text2 hold the frequency, the row's
  // first value, and UpDown1 and Text1 the gain.
  UpDown1.Change = [this] { Text1.setText(QString::number(UpDown1.Value())); };
  UpDown2.Change = [this] { Text2.setText(QString::number(UpDown2.Value())); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  File1.Click = [this] { File1_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmFilterForm::designRow(const FilterRow& r, int frameLeft) {
  const FilterSpec& s = *r.spec;
  r.frame->Move(frameLeft, kFrameTop, kFrameWidth, kFrameHeight);
  r.frame->setCaption(s.frameCaption);
  // The frames lie over one another, so just one may be visible; Frame6 is shown until
  // chooseFilter picks another.
  r.frame->setVisible(r.frame == &Frame6);
  r.box->Move(120, kRowTop, 1050, 285);
  r.box->setCaption(s.boxCaption);
  r.box->setValue(vbUnchecked);
  struct Value {
    Label* label;
    TextBox* text;
    UpDown* ud;
    const FilterValueSpec& spec;
    int labelLeft, textLeft, udLeft;
  };
  // Each label ends 60 units before its text box: the first is 2160 - 1200 - 60 = 900 wide, the
  // second 3720 - 3180 - 60 = 480.
  for (const Value& v : {Value{r.label1, r.text1, r.ud1, s.frequency, 1200, 2160, 2760},
                         Value{r.label2, r.text2, r.ud2, s.second, 3180, 3720, 4320}}) {
    v.label->Move(v.labelLeft, kRowTop + 60, v.textLeft - v.labelLeft - 60, 255);
    v.label->setCaption(v.spec.label);
    v.label->setAlignment(vbRightJustify);
    v.text->Move(v.textLeft, kRowTop, 675, 285);
    // The box is display only; its number comes from the up-down beside it.
    v.text->setLocked(true);
    v.text->setAlignment(vbCenter);
    v.ud->Move(v.udLeft, kRowTop, 240, 285);
    // The limits and step come from the table and go in before the start value, which has to lie
    // within them.
    v.ud->setMin(v.spec.min);
    v.ud->setMax(v.spec.max);
    v.ud->setIncrement(v.spec.step);
    v.ud->setValue(v.spec.start);
  }
}

void frmFilterForm::Design() {
  setCaption("Advanced filter options...");
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpOwner);
  setClientSize(5220, 3765);
  for (const FilterRow& r : rows_) designRow(r, r.frame == &Frame20 ? 0 : kFrameLeft);
  Command2.Move(120, 960, 1095, 420);
  Command2.setCaption("Cancel");
  Command1.Move(3980, 960, 1095, 420);
  Command1.setCaption("Apply");
  designPresetFrame(Frame2, Label8, txtSetting, Command4, File1, Command5, 360, 1560);
  Timer1.setInterval(1000);
  Timer1.setEnabled(true);
}

void frmFilterForm::Form_Initialize() { KeepOnTop(*this, true); }

// Fills the boxes from the up-downs, then ticks the filter ShowFilter left in pendingCode_, if
// there is one. The preset folder comes from nEffectCode, so that must be set before the window
// loads.
void frmFilterForm::Form_Load() {
  passAndShelfChanged();
  Text1.setText(QString::number(UpDown1.Value()));
  Text2.setText(QString::number(UpDown2.Value()));
  if (const FilterSpec* asked = filterForCode(pendingCode_)) chooseFilter(*asked);
  pendingCode_ = 0;
  presetCode_ = nEffectCode;
  if (filterForCode(presetCode_)) pointListAt(presetCode_);
}

void frmFilterForm::ShowFilter(int code) {
  const FilterSpec* spec = filterForCode(code);
  if (!spec) return;
  nEffectCode = code;
  // Has to be read before chooseFilter, which loads the window. On a fresh load Form_Load has
  // already pointed the preset list, so only a window that was open with another code needs it
  // done below.
  const bool wasLoaded = Loaded();
  pendingCode_ = code;
  chooseFilter(*spec);  // the first touch loads the window, which ticks this filter first
  pendingCode_ = 0;
  nEffectCode = code;
  if (wasLoaded && presetCode_ != code) {
    presetCode_ = code;
    pointListAt(code);
  }
  Show();
}

// Rows are matched by the address of their spec, so the argument must be the table's own entry. A
// copy would match no row, hiding every frame and clearing every box.
void frmFilterForm::chooseFilter(const FilterSpec& spec) {
  for (const FilterRow& r : rows_) r.frame->setVisible(r.spec == &spec);
  for (const FilterRow& r : rows_) r.box->setValue(r.spec == &spec ? vbChecked : vbUnchecked);
}

void frmFilterForm::passAndShelfChanged() {
  // The order in which the twelve boxes have always been refreshed.
  for (FilterKind k : {FilterKind::LowPass, FilterKind::HighPass, FilterKind::BandPass, FilterKind::Notch,
                       FilterKind::LowShelf, FilterKind::HighShelf}) {
    const FilterRow& r = rows_[size_t(k)];
    r.text1->setText(QString::number(r.ud1->Value()));
    r.text2->setText(QString::number(r.ud2->Value()));
  }
}

// Goes by row order: with low pass and notch both ticked it returns low pass. Callers must handle
// null, which means no box is ticked.
const frmFilterForm::FilterRow* frmFilterForm::firstTicked() {
  for (const FilterRow& r : rows_)
    if (r.box->Value() == vbChecked) return &r;
  return nullptr;
}

PresetStore frmFilterForm::store() const { return presetStore(host_.strTempDrive(), QString::number(presetCode_)); }

void frmFilterForm::pointListAt(int code) {
  pointPresetList(File1, presetStore(host_.strTempDrive(), QString::number(code)));
  selectFirstPreset(File1);
}

void frmFilterForm::Command1_Click() {
  struct Call {
    FilterKind kind;
    int frequency, second;
  };
  // The settings are copied while the window is still loaded, so the filters run on the values
  // that stood at the click and need no control afterwards.
  std::vector<Call> calls;
  for (const FilterRow& r : rows_)
    if (r.box->Value() == vbChecked) calls.push_back({r.spec->kind, r.ud1->Value(), r.ud2->Value()});
  host_.Stop();
  Hide();
  AudioEditor2& editor = host_.AudioEditor1();
  select_it(editor);
  // The ticked filters run one after another in row order, each with its own pair of values.
  for (const Call& c : calls)
    applyFilter(editor.Transform(), c.kind, editor.FileInfo().SampleRate(), c.frequency, c.second);
  Unload();
  clearSelection(editor);
}

void frmFilterForm::Command2_Click() {
  nEffectCode = 0;
  Unload();
}

// Saves the values of the first ticked filter. With none ticked, lines stays empty and is still
// handed to createPreset.
void frmFilterForm::Command4_Click() {
  std::vector<int32_t> lines;
  if (const FilterRow* r = firstTicked()) lines = presetLines(*r->spec, r->ud1->Value(), r->ud2->Value());
  if (!filterForCode(presetCode_)) {  // no filter's folder: nothing to write into
    txtSetting.setText("");
    return;
  }
  createPreset(File1, txtSetting, store(), lines);
}

void frmFilterForm::File1_Click() {
  const FilterRow* r = firstTicked();
  if (!r || !filterForCode(presetCode_)) return;
  const std::vector<int32_t> values = loadSelectedPreset(File1, store(), 2);
  try {
    for (int line = 0; line < int(values.size()); ++line) {
      // The order of the lines depends on the filter, so valueIndexOfLine says which up-down a
      // line belongs to; it must agree with presetLines, which lays the lines out for saving. A
      // file with one value changes just that up-down.
      UpDown* ud = valueIndexOfLine(*r->spec, line) == 0 ? r->ud1 : r->ud2;
      ud->setValue(values[size_t(line)]);
    }
  } catch (const platform::VbError&) {
    // A value the up-down refuses ends the load; the values set before it stay.
  }
}

void frmFilterForm::Command5_Click() {
  if (!filterForCode(presetCode_)) return;
  deleteSelectedPreset(File1, store());
}

// Puts the window back on top once a second, in case another window has covered it since.
void frmFilterForm::Timer1_Timer() { KeepOnTop(*this, true); }

}  // namespace editor::filters
