// The panel through the real main window and player 0 on the stepped file device: the band
// gain heard in the output, the bands made at the first load, the effects switched on the player.
#include "WindowFixture.h"

#include "editor/transport/frmEQ.h"

namespace quorvel::test {
namespace {

using quorvel::transport::frmEQ;

class EqualizerWindowTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    source_ = tempPath("tone300.wav");
    ASSERT_TRUE(writeWav(source_, sine(300, 1.0, 44100, 2, 0.05)));
  }
  frmMainForm& opened() {
    frmMainForm& w = win();
    script().answerOpen({source_});
    w.mnuOpen.choose();
    EXPECT_EQ(w.editor().Position().TotalSamples(), 44100);
    return w;
  }
  // Level of the 300 Hz tone in what was heard (left channel), after the window ends.
  double heard300() {
    win().Unload();
    resetDefaultForms();
    const Sound s = readWav(heard_);
    std::vector<float> left;
    for (int64_t i = 0; i < s.frames(); ++i) left.push_back(s.samples[size_t(i * s.channels)]);
    return toneAmplitude(left, 44100, 300);
  }
  QString source_;
};

TEST_F(EqualizerWindowTest, ABandSetBeforeTheFirstLoadIsHeldAndAppliedWhenTheBandsAreMade) {
  frmMainForm& w = win();
  w.Button22.Click();
  ASSERT_TRUE(frmEQ->Visible());
  frmEQ->NCTSliderA21.setValue(10);
  EXPECT_EQ(w.Slider300Hz[0].Value(), -10);
  EXPECT_FALSE(w.Slider300Hz[0].Visible());
  opened();
  w.Image5.Click();
  play(1200);
  EXPECT_TRUE(w.bEqualizer1Created);
  EXPECT_FALSE(w.bPlaying);
  // +10 dB at the band's centre.
  EXPECT_NEAR(toDb(heard300() / 0.05), 10.0, 1.5);
}

TEST_F(EqualizerWindowTest, WithoutAGainTheToneIsHeardAsItIs) {
  frmMainForm& w = opened();
  w.Image5.Click();
  play(1200);
  EXPECT_TRUE(w.bEqualizer1Created);
  EXPECT_NEAR(toDb(heard300() / 0.05), 0.0, 0.5);
}

TEST_F(EqualizerWindowTest, AGainChangedBetweenPlaysStaysForTheNextPlay) {
  frmMainForm& w = opened();
  w.Image5.Click();
  play(1200);
  w.Button22.Click();
  frmEQ->NCTSliderA21.setValue(-10);  // the bands exist: the gain goes to the player at once
  frmEQ->Label1.Click();              // hidden, still in force
  w.Image5.Click();
  play(1200);
  w.Button22.Click();
  EXPECT_EQ(frmEQ->NCTSliderA21.Value(), -10);
  // Two passes heard: the flat one and the cut one; the cut one is 10 dB down.
  win().Unload();
  resetDefaultForms();
  const Sound s = readWav(heard_);
  std::vector<float> first, second;
  const int64_t half = s.frames() / 2;
  for (int64_t i = 0; i < s.frames(); ++i) (i < half ? first : second).push_back(s.samples[size_t(i * s.channels)]);
  EXPECT_NEAR(toDb(toneAmplitude(second, 44100, 300) / toneAmplitude(first, 44100, 300)), -10.0, 2.0);
}

TEST_F(EqualizerWindowTest, TheEffectBoxesSwitchPlayerZerosEffects) {
  frmMainForm& w = win();
  w.Button22.Click();
  frmEQ->CheckEcho.setValue(1);
  frmEQ->CheckWavReverb.setValue(1);
  EXPECT_EQ(w.MP3Play1().DmoEffectIsEnabled(0, 3), 1);
  EXPECT_EQ(w.MP3Play1().DmoEffectIsEnabled(0, 8), 1);
  frmEQ->CheckEcho.setValue(0);
  EXPECT_EQ(w.MP3Play1().DmoEffectIsEnabled(0, 3), 0);
  EXPECT_EQ(w.MP3Play1().DmoEffectIsEnabled(0, 0), 0);
}

}  // namespace
}  // namespace quorvel::test
