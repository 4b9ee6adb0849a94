// Sound shaping on a player: equaliser bands, tempo, pitch and rate, and the numbered effects,
// measured on what the file device heard.
#include "components/player/tests/PlayerFixture.h"

namespace player::test {
namespace {

class ShapingTest : public PlayerTest {
protected:
  // Plays `s` whole on player 0 and returns channel 0 of what was heard.
  std::vector<float> playThrough(const Sound& s, int extraMs = 500) {
    EXPECT_EQ(amp().LoadSound(0, fixture(s)), 0);
    EXPECT_EQ(amp().PlaySound(0), 0);
    advance(int(s.seconds() * 1000) + extraMs);
    const Sound out = heard();
    return slice(out, 0, out.frames());
  }
  // Length of the sound up to its last sample above -40 dBFS.
  static double audibleSeconds(const std::vector<float>& x) {
    for (size_t i = x.size(); i-- > 0;)
      if (std::abs(x[i]) > 0.01f) return double(i + 1) / 44100;
    return 0;
  }
};

const int kBandHz[7] = {300, 800, 1500, 2500, 5000, 8000, 12000};

TEST_F(ShapingTest, EqualiserBandRaisesItsToneAndLeavesOthers) {
  // As the editor does it: the gain comes before the band exists and is applied at creation.
  ASSERT_EQ(amp().EqualizerBandSetGain(0, 2, 10), 0);
  for (int b = 0; b < 7; ++b) ASSERT_EQ(amp().EqualizerBandCreate(0, int16_t(b), kBandHz[b], 12, 1), 0);
  Sound s = sine(1500, 1.0, 44100, 1, 0.1);
  const Sound low = sine(300, 1.0, 44100, 1, 0.1);
  for (size_t i = 0; i < s.samples.size(); ++i) s.samples[i] += low.samples[i];
  const auto out = playThrough(s);
  const std::vector<float> steady(out.begin() + 4410, out.begin() + 39690);
  EXPECT_NEAR(toDb(toneAmplitude(steady, 44100, 1500)) - toDb(0.1), 10.0, kLevelDb);
  EXPECT_NEAR(toDb(toneAmplitude(steady, 44100, 300)) - toDb(0.1), 0.0, kLevelDb);
}

TEST_F(ShapingTest, GainChangedWhilePlayingFollows) {
  for (int b = 0; b < 7; ++b) ASSERT_EQ(amp().EqualizerBandCreate(0, int16_t(b), kBandHz[b], 12, 1), 0);
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(800, 2.0, 44100, 1, 0.1))), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(500);
  ASSERT_EQ(amp().EqualizerBandSetGain(0, 1, -12), 0);
  advance(1600);
  const Sound out = heard();
  EXPECT_NEAR(toDb(toneAmplitude(slice(out, 4410, 13230), 44100, 800)), toDb(0.1), kLevelDb);
  EXPECT_NEAR(toDb(toneAmplitude(slice(out, 44100, 30000), 44100, 800)), toDb(0.1) - 12, kLevelDb);
}

TEST_F(ShapingTest, TempoPitchAndRateActAsTheirUnitsSay) {
  struct Case {
    const char* what;
    int (Amp3dj::*set)(int16_t, double);
    double percent, lengthFactor, frequencyFactor;
  };
  for (const Case& c : {Case{"tempo", &Amp3dj::SetTempo, 50, 2.0 / 3, 1.0},
                        Case{"tempo down", &Amp3dj::SetTempo, -20, 1.25, 1.0},
                        Case{"pitch", &Amp3dj::SetPitch, 25, 1.0, 1.25},
                        Case{"rate", &Amp3dj::SetPlaybackRate, 50, 2.0 / 3, 1.5}}) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ((amp().*c.set)(0, c.percent), 0);
    const auto out = playThrough(sine(440, 3.0, 44100, 1, 0.5), 1500);
    EXPECT_NEAR(audibleSeconds(out), 3.0 * c.lengthFactor, 0.1);
    const std::vector<float> mid(out.begin() + 22050, out.begin() + 66150);
    EXPECT_NEAR(dominantFrequency(mid, 44100), 440 * c.frequencyFactor, kFrequencyHz);
    TearDown();
    SetUp();
  }
}

TEST_F(ShapingTest, SourceAtAnotherRatePlaysAtItsOwnSpeed) {
  const auto out = playThrough(sine(1000, 1.0, 22050, 1, 0.5));
  EXPECT_NEAR(audibleSeconds(out), 1.0, 0.05);
  const std::vector<float> mid(out.begin() + 11025, out.begin() + 33075);
  EXPECT_NEAR(dominantFrequency(mid, 44100), 1000, kFrequencyHz);
}

TEST_F(ShapingTest, EachEffectChangesTheSoundAndOffRestoresPassThrough) {
  const Sound src = sine(440, 3.0, 44100, 1, 0.3);
  for (int effect : {0, 2, 3, 4, 5, 8}) {
    SCOPED_TRACE(effect);
    const Sound ref = readWav(fixture(src));
    ASSERT_EQ(amp().LoadSound(0, fixture(src)), 0);
    ASSERT_EQ(amp().PlaySound(0), 0);
    advance(200);
    ASSERT_EQ(amp().DmoEffectEnable(0, int16_t(effect), 1), 0);
    EXPECT_EQ(amp().DmoEffectIsEnabled(0, int16_t(effect)), 1);
    advance(1000);
    ASSERT_EQ(amp().DmoEffectEnable(0, int16_t(effect), 0), 0);
    EXPECT_EQ(amp().DmoEffectIsEnabled(0, int16_t(effect)), 0);
    advance(1000);
    const Sound out = heard();
    // While on (past what was made before the switch): clearly different from the source.
    std::vector<float> diff;
    const auto on = slice(out, 22050, 22050), onRef = slice(ref, 22050, 22050);
    for (size_t i = 0; i < on.size(); ++i) diff.push_back(on[i] - onRef[i]);
    EXPECT_GT(rms(diff), 0.01);
    // From shortly after the switch off: the source, sample for sample.
    EXPECT_EQ(slice(out, 66150, 22050), slice(ref, 66150, 22050));
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace player::test
