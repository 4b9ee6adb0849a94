/*
 * Runs one window for many effects by looking up the current nEffectCode in the one-slider tables.
 * Loading fetches the slider's range, start and unit, while applying looks the code up again and
 * passes the slider's value to that effect.
 */
#include "editor/effects/frmEffects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "editor/effects/OneSliderEffects.h"

namespace editor {

using namespace platform::ui;

namespace {

constexpr int kTimeShift = 30;

SliderDialogDesign windowDesign() {
  SliderDialogDesign d;
  d.caption = "Effect setting...";
  d.clientWidth = 4680;
  d.clientHeight = 4185;
  d.rows = {{"Value:", 840, 1215, 0, 0, 0}};  // range and start come from the code at load
  d.buttonTop = 1440;
  d.frameTop = 2040;
  d.command3Left = 1680;
  d.command3Top = 4200;
  d.presetTabReversed = true;
  return d;
}

}  // namespace

frmEffectsForm::frmEffectsForm() : SliderEffectForm("frmEffects", "Frame2", windowDesign()) {}

void frmEffectsForm::Design() {
  SliderEffectForm::Design();
  Label1.Move(120, 0, 4455, 255);
  Label1.setCaption("Slider is set to default value.");
  RowCaption(1).Move(840, 360, 1215, 255);
  Text1().Move(2160, 360, 375, 255);
  Label3.Move(2520, 360, 735, 255);
  Slider1().Move(840, 840, 3015, 150);
  Label4.Move(720, 1080, 3735, 255);
  Label4.setCaption("<<< Slower and Longer - Faster and Shorter >>>");
  Command3.Move(1680, 4200, 1095, 495);
  Command3.setCaption("Temp Apply");
  Command3.setBackColor(RGB(224, 224, 224));
}

void frmEffectsForm::Form_Load() {
  Label4.setVisible(false);
  if (const std::optional<OneSliderSetup> s = oneSliderSetup(nEffectCode)) {
    setUpSlider(1, s->min, s->max, s->start);
    Label3.setCaption(s->unit);
  }
  if (nEffectCode == kTimeShift) Label4.setVisible(true);
  // The slider must have its range by now, because opening the preset list can load a first
  // preset, which then replaces the start value.
  EffectDialogForm::Form_Load();
  openPresetList();
}

void frmEffectsForm::Form_Unload(int&) { nEffectCode = 0; }

void frmEffectsForm::applyEffect(const std::vector<int32_t>& v) {
  // The code is copied once because DoEvents below can run a menu command that stores another one;
  // the rest of this apply keeps to the same effect.
  const int code = nEffectCode;
  // Returning before select_it leaves the selection alone when the code has no effect.
  if (!oneSliderHasEffect(code)) return;
  if (oneSliderSelectsFirst(code)) select_it();
  // The time shift lets pending events run around the long tempo change.
  if (code == kTimeShift) DoEvents();
  runOneSliderEffect(document().Transform(), code, v.at(0));
  if (code == kTimeShift) DoEvents();
}

void frmEffectsForm::Command1_Click() {
  applyEffect({Slider1().Value()});
  // Cleared only after applyEffect, which needs the code to find its effect.
  nEffectCode = 0;
  Unload();
}

void frmEffectsForm::Command3_Click() { applyEffect({Slider1().Value()}); }

QString frmEffectsForm::presetFolder() { return effectsFolder(QString::number(nEffectCode)); }

}  // namespace editor
