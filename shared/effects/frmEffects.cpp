#include "shared/effects/frmEffects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/OneSliderEffects.h"
#include "shared/Guarded.h"

#include <algorithm>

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

frmEffectsForm::frmEffectsForm(EffectDialogStyle style, const QString& name, std::vector<int> offeredCodes)
    : SliderEffectForm(name, "Frame2", windowDesign(), style), offeredCodes_(std::move(offeredCodes)) {}

bool frmEffectsForm::offers(int code) const {
  if (!oneSliderHasEffect(code)) return false;
  return offeredCodes_.empty() || std::find(offeredCodes_.begin(), offeredCodes_.end(), code) != offeredCodes_.end();
}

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
  if (deckStyle())
    for (CommandButton* b : {&Command1, &Command2}) b->setBackColor(RGB(224, 224, 224));
}

void frmEffectsForm::Form_Load() {
  openedCode_ = nEffectCode;
  Label4.setVisible(false);
  if (const std::optional<OneSliderSetup> s = oneSliderSetup(nEffectCode)) {
    setUpSlider(1, s->min, s->max, s->start);
    Label3.setCaption(s->unit);
  }
  // The deck's time shift shows no hint, and its value label starts at 125 (the slider at 75).
  if (nEffectCode == kTimeShift) {
    if (deckStyle()) Text1().setCaption("125");
    else Label4.setVisible(true);
  }
  EffectDialogForm::Form_Load();
  openPresetList();
}

void frmEffectsForm::Form_Unload(int&) {
  if (!deckStyle()) nEffectCode = 0;
}

void frmEffectsForm::applyEffect(const std::vector<int32_t>& v) {
  const int code = nEffectCode;
  if (!oneSliderHasEffect(code)) return;
  if (oneSliderSelectsFirst(code)) select_it();
  // The time shift lets pending events run around the long tempo change.
  if (code == kTimeShift) DoEvents();
  runOneSliderEffect(document().Transform(), code, v.at(0));
  if (code == kTimeShift) DoEvents();
}

void frmEffectsForm::Command1_Click() {
  if (deckStyle()) return applyOnDeck();
  applyEffect({Slider1().Value()});
  nEffectCode = 0;
  Unload();
}

void frmEffectsForm::Command3_Click() { applyEffect({Slider1().Value()}); }

void frmEffectsForm::Command2_Click() {
  nEffectCode = 0;
  Unload();
}

// Stop a playing deck, the effect the window was loaded for, code 0, close; a deck that was
// playing loses its selection and plays again. Errors of any step are passed over.
void frmEffectsForm::applyOnDeck() {
  EffectHost& h = host();
  const int32_t v = Slider1().Value();
  const int code = openedCode_;
  const bool playing = h.Playing();
  if (playing) guarded([&] { h.Stop(); });
  if (offers(code)) {
    guarded([&] { select_it(); });
    guarded([&] { runOneSliderEffect(document().Transform(), code, v); });
  }
  nEffectCode = 0;
  Unload();
  if (!playing) return;
  guarded([&] { document().Position().setSelected(false); });
  guarded([&] { h.Play(); });
}

QString frmEffectsForm::presetFolder() { return effectsFolder(QString::number(nEffectCode)); }

}  // namespace editor
