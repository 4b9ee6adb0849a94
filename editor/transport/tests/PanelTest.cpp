// The equaliser panel against a player that records what it is told, with hidden band sliders
// wired as the main window wires them.
#include "editor/transport/frmEQ.h"
#include "platform/ui/testing/UiTest.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quorvel::transport {
namespace {

// Each override appends one line of text holding the call's name and arguments, so a test can
// compare both the content and the order of calls as one string list.
struct RecordingShaping : PlayerShaping {
  QStringList calls;
  void EqualizerBandCreate(int16_t b, int32_t hz, int16_t bw, int32_t flag) override {
    calls << QStringLiteral("create %1 %2 %3 %4").arg(b).arg(hz).arg(bw).arg(flag);
  }
  void EqualizerBandSetGain(int16_t b, double gain) override { calls << QStringLiteral("gain %1 %2").arg(b).arg(gain); }
  void SetPitch(int16_t v) override { calls << QStringLiteral("pitch %1").arg(v); }
  // The float is widened to a double for formatting, and whole numbers print without decimals:
  // -30.0f becomes "tempo -30".
  void SetTempo(float v) override { calls << QStringLiteral("tempo %1").arg(double(v)); }
  void DmoEffectEnable(int16_t e, int16_t on) override { calls << QStringLiteral("effect %1 %2").arg(e).arg(on); }
};

// Stands in for the main window's hidden band sliders.
class HiddenBandsForm : public Form {
public:
  explicit HiddenBandsForm(PlayerShaping& s) : Form("HiddenBands") {
    // The gain is worked out from the hidden slider's value when its Change event fires, so a
    // hidden value of -10 sends gain 10. The player is captured by reference and must outlive this
    // form.
    bands.bind(&Slider::Change, [this, &s](int b) { s.EqualizerBandSetGain(int16_t(b), gainOfHiddenSlider(bands[b].Value())); });
  }
  ControlArray<Slider> bands{this, "bands", {0, 1, 2, 3, 4, 5, 6}};

protected:
  // The range is symmetric because hidden values are negated gains: a gain of 15 is held as -15,
  // and -15 as 15.
  void Design() override {
    for (int b = 0; b < kBands; ++b) {
      bands[b].setMin(-15);
      bands[b].setMax(15);
    }
  }
};

class PanelTest : public platform::ui::test::UiTest {
protected:
  // The hidden form comes first because the link takes the addresses of its sliders. Calls are
  // cleared last, so whatever attaching and showing the panel sent does not count in a test.
  void SetUp() override {
    UiTest::SetUp();
    hidden_ = std::make_unique<HiddenBandsForm>(player_);
    EqualizerLink link{&player_, {}};
    for (int b = 0; b < kBands; ++b) link.hiddenBands[b] = &hidden_->bands[b];
    frmEQ->attach(link);
    frmEQ->Show();
    player_.calls.clear();
  }
  // The panel's link holds plain pointers to the hidden sliders, so the default forms are reset
  // while those sliders still exist.
  void TearDown() override {
    resetDefaultForms();
    hidden_.reset();
    UiTest::TearDown();
  }
  frmEQForm& panel() { return frmEQ.get(); }
  RecordingShaping player_;
  std::unique_ptr<HiddenBandsForm> hidden_;
};

// Follows one change through the whole chain: 10 on the band 0 slider puts -10 in the hidden
// slider, whose Change handler negates it again and sends "gain 0 10", exactly once.
TEST_F(PanelTest, ABandSliderHoldsItsNegatedGainInTheHiddenSliderAndSendsTheGain) {
  const struct { int band, value; } cases[] = {{0, 10}, {3, -15}, {6, 15}, {1, -1}};
  for (auto c : cases) {
    player_.calls.clear();
    panel().bandSlider(c.band).setValue(c.value);
    EXPECT_EQ(hidden_->bands[c.band].Value(), -c.value) << c.band;
    EXPECT_EQ(player_.calls, QStringList{QStringLiteral("gain %1 %2").arg(c.band).arg(c.value)});
  }
  // The same value again sends nothing.
  player_.calls.clear();
  panel().NCTSliderA2_ValueCommitted(0);
  EXPECT_TRUE(player_.calls.isEmpty());
}

TEST_F(PanelTest, EqualizerLabelFlattensEveryBand) {
  panel().NCTSliderA21.setValue(10);
  panel().NCTSliderA25.setValue(-7);
  player_.calls.clear();
  panel().Label5.Click();
  for (int b = 0; b < kBands; ++b) {
    EXPECT_EQ(panel().bandSlider(b).Value(), 0);
    EXPECT_EQ(hidden_->bands[b].Value(), 0);
  }
  // Only bands 0 and 4 had been moved, so only they report a change, in band order. The other five
  // hidden sliders were already at 0 and stay silent.
  EXPECT_EQ(player_.calls, (QStringList{"gain 0 0", "gain 4 0"}));
}

TEST_F(PanelTest, PitchAndTempoFollowTheirSlidersAndTheirLabelsResetThem) {
  panel().NCTSliderA28.setValue(12);
  panel().NCTSliderA29.setValue(-30);
  EXPECT_EQ(player_.calls, (QStringList{"pitch 12", "tempo -30"}));
  EXPECT_EQ(panel().NCTSliderA28.ToolTipText(), "12");
  EXPECT_EQ(panel().NCTSliderA29.ToolTipText(), "-30");
  player_.calls.clear();
  // The order of the expected calls ties Label6 to the pitch and Label2 to the tempo.
  panel().Label6.Click();
  panel().Label2.Click();
  EXPECT_EQ(panel().NCTSliderA28.Value(), 0);
  EXPECT_EQ(panel().NCTSliderA29.Value(), 0);
  EXPECT_EQ(player_.calls, (QStringList{"pitch 0", "tempo 0"}));
  // The ranges hold.
  panel().NCTSliderA28.setValue(40);
  // Values out of range are clamped, not refused: 40 becomes 25 for the pitch and -90 becomes -50
  // for the tempo.
  panel().NCTSliderA29.setValue(-90);
  EXPECT_EQ(panel().NCTSliderA28.Value(), 25);
  EXPECT_EQ(panel().NCTSliderA29.Value(), -50);
}

TEST_F(PanelTest, EachEffectBoxSwitchesItsEffectOnAndOff) {
  // The effect numbers have gaps (0, 2, 3, 4, 5, 8), so each box is paired with its number here
  // and not by its position.
  const struct { CheckBox* box; const char* caption; int effect; } cases[] = {
      {&panel().CheckChorus, "Chorus", 0},   {&panel().CheckDistortion, "Distortion", 2},
      {&panel().CheckEcho, "Echo", 3},       {&panel().CheckFlanger, "Flanger", 4},
      {&panel().CheckGargle, "Gargle", 5},   {&panel().CheckWavReverb, "Waves Reverb", 8}};
  for (auto c : cases) {
    EXPECT_EQ(c.box->Caption(), c.caption);
    player_.calls.clear();
    c.box->setValue(1);
    c.box->setValue(0);
    EXPECT_EQ(player_.calls, (QStringList{QStringLiteral("effect %1 1").arg(c.effect),
                                          QStringLiteral("effect %1 0").arg(c.effect)}));
  }
}

TEST_F(PanelTest, TheBendGoesToItsAmountForASecondThenToZeroLeavingThePitchSlider) {
  panel().NCTSliderA28.setValue(10);
  EXPECT_EQ(panel().NCTSliderA210.Value(), 5);
  player_.calls.clear();
  panel().BtnEnh2.Click();
  panel().NCTSliderA210.setValue(20);
  panel().BtnEnh1.Click();
  // Each click sends two calls: BtnEnh2 the amount, 5, then 0; BtnEnh1 the negated amount, -20,
  // then 0. Moving the amount slider between the clicks sends nothing.
  EXPECT_EQ(player_.calls, (QStringList{"pitch 5", "pitch 0", "pitch -20", "pitch 0"}));
  EXPECT_EQ(panel().NCTSliderA28.Value(), 10);
}

TEST_F(PanelTest, HidingKeepsTheSettingsAndShowingAgainShowsThem) {
  panel().NCTSliderA23.setValue(6);
  panel().CheckEcho.setValue(1);
  panel().NCTSliderA29.setValue(20);
  // Cleared before hiding, so a reset sent by either hiding or showing would appear in the final
  // check.
  player_.calls.clear();
  panel().Label1.Click();
  EXPECT_FALSE(panel().Visible());
  panel().Show();
  EXPECT_EQ(panel().NCTSliderA23.Value(), 6);
  EXPECT_EQ(panel().CheckEcho.Value(), 1);
  EXPECT_EQ(panel().NCTSliderA29.Value(), 20);
  EXPECT_TRUE(player_.calls.isEmpty());  // nothing undone
}

TEST(BandCreation, SevenBandsThenBandZeroFromItsHiddenSlider) {
  RecordingShaping p;
  // The hidden value -10 becomes gain 10, sent after all seven bands have been created. The other
  // bands get no gain call.
  EXPECT_TRUE(createBands(p, -10));
  EXPECT_EQ(p.calls, (QStringList{"create 0 300 12 1", "create 1 800 12 1", "create 2 1500 12 1",
                                  "create 3 2500 12 1", "create 4 5000 12 1", "create 5 8000 12 1",
                                  "create 6 12000 12 1", "gain 0 10"}));
}

}  // namespace
}  // namespace quorvel::transport
