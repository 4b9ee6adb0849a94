/*
 * Ties six check boxes to effect numbers of one player through the table in boxes(), which both
 * the constructor and refill walk. A click passes through Check_Click to the control; refill goes
 * the other way under loading_, so setting a box does not send its state back.
 */
#include "players/orsinade/FormEffects2.h"

namespace orsinade {

FormEffects2Form::FormEffects2Form() : Form("FormEffects2") {
  // The pair is captured by value because the table is a temporary that ends with the loop.
  for (Box b : boxes()) b.box->Click = [this, b] { Check_Click(*b.box, b.effect); };
}

std::array<FormEffects2Form::Box, 6> FormEffects2Form::boxes() {
  // The numbers are the control's effect numbers, with gaps, and not positions in the table.
  return {{{&CheckChorus, 0}, {&CheckDistortion, 2}, {&CheckEcho, 3}, {&CheckFlanger, 4}, {&CheckGargle, 5},
           {&CheckWavReverb, 8}}};
}

void FormEffects2Form::Design() {
  setCaption(QStringLiteral("DirectX Media Object effects (DMO)"));
  setBorderStyle(vbFixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setBackColor(RGB(224, 224, 224));
  setClientSize(3672, 1884);
  setStartUpPosition(vbStartUpWindowsDefault);
  FrameDX.Move(120, 120, 3375, 1455);
  FrameDX.setCaption(QStringLiteral("Effects"));
  FrameDX.setBackColor(RGB(224, 224, 224));
  const std::pair<CheckBox*, const char*> captions[] = {
      {&CheckChorus, "Chorus"}, {&CheckDistortion, "Distortion"}, {&CheckEcho, "Echo"},
      {&CheckFlanger, "Flanger"}, {&CheckGargle, "Gargle"}, {&CheckWavReverb, "Waves Reverb"}};
  const int places[][2] = {{240, 240}, {240, 600}, {240, 960}, {1560, 240}, {1560, 600}, {1560, 960}};
  for (size_t i = 0; i < 6; ++i) {
    captions[i].first->Move(places[i][0], places[i][1], 1335, 255);
    captions[i].first->setCaption(QString::fromLatin1(captions[i].second));
    captions[i].first->setBackColor(RGB(224, 224, 224));
  }
}

void FormEffects2Form::refill() {
  loading_ = true;
  for (Box b : boxes()) {
    // A missing control, or any result other than 1, leaves the box unchecked.
    const bool on = DJC && DJC->DmoEffectIsEnabled(m_nCurrentPlayer, b.effect) == 1;
    b.box->setValue(on ? vbChecked : vbUnchecked);
  }
  loading_ = false;
}

void FormEffects2Form::Check_Click(CheckBox& box, int16_t effect) {
  if (loading_ || !DJC) return;
  DJC->DmoEffectEnable(m_nCurrentPlayer, effect, box.Value() == vbChecked ? 1 : 0);
}

}  // namespace orsinade
