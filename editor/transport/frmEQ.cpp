/*
 * Passes the panel's controls on to the player while it plays. A band slider does not reach the
 * player itself: it sets the main window's hidden slider for that band, whose own handler sends
 * the gain. Pitch, tempo, effects and the bend call link_.shaping directly. The link comes from
 * attach; while a pointer in it is null, the matching control still moves but sends nothing.
 */
#include "editor/transport/frmEQ.h"

namespace quorvel::transport {

namespace {
constexpr int kBendMillis = 1000;
// Sliders are 375 wide, which leaves 30 between neighbours. The seventh starts at 120 + 6 * 405 =
// 2550 and ends at 2925, inside the client width of 3030.
constexpr int kColumnGap = 405;  // twips between two band sliders
}  // namespace

frmEQForm::frmEQForm() : Form("frmEQ") {
  for (int b = 0; b < kBands; ++b) bandSlider(b).Change = [this, b] { NCTSliderA2_ValueCommitted(b); };
  NCTSliderA28.Change = [this] { NCTSliderA28_ValueChanging(); };
  NCTSliderA29.Change = [this] { NCTSliderA29_ValueChanging(); };
  Label5.Click = [this] { Label5_Click(); };
  // Resetting goes through the slider, so its Change handler sends the 0 and updates the tooltip.
  Label6.Click = [this] { NCTSliderA28.setValue(0); };
  Label2.Click = [this] { NCTSliderA29.setValue(0); };
  const std::pair<CheckBox*, int16_t> boxes[] = {{&CheckChorus, kChorus}, {&CheckDistortion, kDistortion},
                                                 {&CheckEcho, kEcho},     {&CheckFlanger, kFlanger},
                                                 {&CheckGargle, kGargle}, {&CheckWavReverb, kWavesReverb}};
  // The box pointer and effect number are captured by value, because the table is local to the
  // constructor and the handlers outlive it.
  for (auto [box, effect] : boxes) box->Click = [this, box, effect] { Check_Click(*box, effect); };
  BtnEnh1.Click = [this] { bend(-1); };
  BtnEnh2.Click = [this] { bend(1); };
  Label1.Click = [this] { Hide(); };
}

// Maps a band number to its slider, lowest band first. The number must lie in 0 to kBands - 1 and
// is not checked; a kBands above seven would leave null entries in the table.
Slider& frmEQForm::bandSlider(int band) {
  Slider* s[kBands] = {&NCTSliderA21, &NCTSliderA22, &NCTSliderA23, &NCTSliderA24,
                       &NCTSliderA25, &NCTSliderA26, &NCTSliderA27};
  return *s[band];
}

void frmEQForm::Form_Initialize() { KeepOnTop(*this, true); }

// A press on the background drags the borderless panel.
void frmEQForm::Form_Load() { enableDragMove(); }

// The hidden slider's own Change sends the gain; an unchanged value sends nothing.
void frmEQForm::NCTSliderA2_ValueCommitted(int band) {
  // The hidden scale is negated: 10 on the panel sets the hidden slider to -10.
  if (Slider* hidden = link_.hiddenBands[band])
    hidden->setValue(hiddenSliderValueForGain(bandSlider(band).Value()));
}

void frmEQForm::NCTSliderA28_ValueChanging() {
  const int v = NCTSliderA28.Value();
  // The range of -25 to 25 set in Design fits the 16-bit argument.
  if (link_.shaping) link_.shaping->SetPitch(int16_t(v));
  NCTSliderA28.setToolTipText(QString::number(v));
}

void frmEQForm::NCTSliderA29_ValueChanging() {
  const int v = NCTSliderA29.Value();
  if (link_.shaping) link_.shaping->SetTempo(float(v));
  NCTSliderA29.setToolTipText(QString::number(v));
}

void frmEQForm::Label5_Click() {
  for (int b = 0; b < kBands; ++b) {
    bandSlider(b).setValue(0);
    // Set separately because a panel slider already at 0 raises no Change. Zero needs no
    // conversion, being the same on both scales. Pitch and tempo are not touched.
    if (Slider* hidden = link_.hiddenBands[b]) hidden->setValue(0);
  }
}

void frmEQForm::Check_Click(CheckBox& box, int16_t effect) {
  // Only a checked box, value 1, enables the effect; any other value turns it off.
  if (link_.shaping) link_.shaping->DmoEffectEnable(effect, box.Value() == 1 ? 1 : 0);
}

// The bend blocks the window for its second, then the pitch returns to 0 whatever the slider shows.
void frmEQForm::bend(int direction) {
  // The slider gives the size of the bend, not its duration, which is fixed by kBendMillis. With
  // 12 on the slider, bending down sends -12 and then 0.
  const int a = NCTSliderA210.Value();
  if (!link_.shaping) return;
  link_.shaping->SetPitch(int16_t(direction * a));
  Sleep(kBendMillis);
  link_.shaping->SetPitch(0);
}

void frmEQForm::Design() {
  setCaption(" - Editor's Equalizer");
  setBorderStyle(vbBSNone);
  setShowInTaskbar(false);
  setClientSize(3030, 5775);
  setStartUpPosition(vbStartUpWindowsDefault);

  Label5.Move(120, 120, 2400, 225);
  Label5.setCaption("Equalizer:");
  Label5.setToolTipText("Click here to set values to default...");
  Label1.Move(2760, 60, 210, 240);
  Label1.setCaption("X");
  Label1.setFontBold(true);
  Label1.setToolTipText("Hide me...");
  for (int b = 0; b < kBands; ++b) {
    Slider& s = bandSlider(b);
    s.Move(120 + b * kColumnGap, 390, 375, 1500);
    s.setOrientation(ccOrientationVertical);
    // The slider value is used as the gain itself, so these limits are also the limits of the gain
    // a user can set.
    s.setMin(-15);
    s.setMax(15);
    s.setValue(0);
    s.setToolTipText(QStringLiteral("EQ - %1Hz").arg(kBandCentreHz[b]));
  }
  Label6.Move(120, 2010, 700, 225);
  Label6.setCaption("Pitch:");
  Label6.setToolTipText("Click here to set pitch value to default...");
  NCTSliderA28.Move(840, 1980, 2070, 285);
  NCTSliderA28.setMin(-25);
  NCTSliderA28.setMax(25);
  Label2.Move(120, 2400, 700, 225);
  Label2.setCaption("Tempo:");
  Label2.setToolTipText("Click here to set tempo value to default...");
  NCTSliderA29.Move(840, 2370, 2070, 285);
  NCTSliderA29.setMin(-50);
  NCTSliderA29.setMax(50);

  Label3.Move(120, 2790, 2700, 225);
  Label3.setCaption("Direct X Effects:");
  // This order only decides the place of each box; the effect numbers come from the table in the
  // constructor.
  const std::pair<CheckBox*, const char*> boxes[] = {{&CheckChorus, "Chorus"}, {&CheckDistortion, "Distortion"},
                                                     {&CheckEcho, "Echo"},     {&CheckFlanger, "Flanger"},
                                                     {&CheckGargle, "Gargle"}, {&CheckWavReverb, "Waves Reverb"}};
  for (int i = 0; i < 6; ++i) {
    // Two columns and three rows, filled row by row: box 3, Flanger, lands at left 120 + 1440 =
    // 1560 and top 3060 + 300 = 3360.
    boxes[i].first->Move(120 + (i % 2) * 1440, 3060 + (i / 2) * 300, 1380, 255);
    boxes[i].first->setCaption(boxes[i].second);
    boxes[i].first->setValue(0);
  }

  Label8.Move(120, 4020, 2790, 225);
  Label8.setCaption("< < Pitch Bender > >");
  Label9.Move(120, 4260, 2790, 225);
  Label9.setCaption("Bender Timer");
  BtnEnh1.Move(120, 4500, 375, 285);
  BtnEnh1.setToolTipText("Bend pitch down");
  BtnEnh1.setIconName("arrow-down");
  NCTSliderA210.Move(540, 4500, 1950, 285);
  // The smallest bend is 5, so a press on either arrow button changes the pitch noticeably from 0
  // and never sends 0 as its first step.
  NCTSliderA210.setMin(5);
  NCTSliderA210.setMax(20);
  NCTSliderA210.setValue(5);
  NCTSliderA210.setToolTipText("Set lenght of time for 'pitch bend' effect");
  BtnEnh2.Move(2535, 4500, 375, 285);
  BtnEnh2.setToolTipText("Bend pitch up");
  BtnEnh2.setIconName("arrow-up");

  Label7.Move(120, 4920, 2790, 735);
  Label7.setCaption(
      "Use the 'Wembrick Recorder' (listed under Tools menu) to record playback with effects applied in real time.");
}

}  // namespace quorvel::transport
