// The measuring helpers are themselves checked, since every audio test leans on them.
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <cmath>

using namespace suite::test;

class SignalsTest : public SuiteTest {};

TEST_F(SignalsTest, MeasuresKnownTones) {
  Sound s = sine(1000, 1.0, 44100, 1, 0.5);
  // A sine's RMS is its amplitude over the square root of 2: 0.5 gives about 0.354, or -9.03 dBFS.
  EXPECT_NEAR(rmsDb(s.samples), toDb(0.5 / std::sqrt(2.0)), 0.01);
  EXPECT_NEAR(dominantFrequency(s.samples, 44100), 1000, 0.5);
  EXPECT_NEAR(toneAmplitude(s.samples, 44100, 1000), 0.5, 0.01);
  // One second holds whole cycles of both 1000 and 3000 Hz, so almost nothing of the tone shows at
  // 3000.
  EXPECT_LT(toneAmplitude(s.samples, 44100, 3000), 0.001);
}

TEST_F(SignalsTest, WavRoundTripInEveryWidth) {
  Sound s = stereoTones(440, 880, 0.1, 22050, 0.5);
  for (int bits : {8, 16, 24, 32, -32}) {
    QString p = tempPath(QString("w%1.wav").arg(bits));
    ASSERT_TRUE(writeWav(p, s, bits));
    Sound r = readWav(p);
    ASSERT_EQ(r.rate, 22050);
    ASSERT_EQ(r.channels, 2);
    ASSERT_EQ(r.samples.size(), s.samples.size()) << bits;
    // An 8-bit step is about 1/128 = 0.008, hence the wider tolerance.
    double tol = bits == 8 ? 0.02 : 0.0002;
    // The odd stride alternates between left and right samples.
    for (size_t i = 0; i < s.samples.size(); i += 97) EXPECT_NEAR(r.samples[i], s.samples[i], tol) << bits;
  }
}
