// Level effects on generated tones, measured.
#include "components/dsp/ChannelMix.h"
#include "components/dsp/Gain.h"
#include "components/dsp/Noise.h"
#include "components/dsp/Quiet.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace suite::test;

namespace {

constexpr double kDbTolerance = 0.1;  // level checks on steady tones

// Takes the sound by value, so the caller's input stays untouched for comparison. The whole sound
// goes through as a single block.
Sound run(dsp::Processor& p, Sound s) {
  p.prepare(s.rate, s.channels);
  p.process(s.samples.data(), s.frames());
  return s;
}

// 145 % is a factor of 1.45, and 20 * log10(1.45) is 3.23 dB. The peak rises from 0.25 to 0.36,
// well below full scale, so saturation does not disturb the figure.
TEST(DspLevel, Amplify145RaisesMinus12DbSineBy3Point2Db) {
  Sound in = sine(1000, 1, 44100, 1, std::pow(10.0, -12 / 20.0));
  dsp::Amplify amp(145);
  Sound out = run(amp, in);
  EXPECT_NEAR(rmsDb(out.samples) - rmsDb(in.samples), 3.23, kDbTolerance);
}

TEST(DspLevel, AmplifySaturatesInsteadOfWrapping) {
  Sound in = sine(100, 0.1, 44100, 1, 0.9);
  // A factor of 10000, so any input above 0.0001 in size is driven to full scale.
  dsp::Amplify amp(1e6);
  Sound out = run(amp, in);
  EXPECT_FLOAT_EQ(float(peak(out.samples)), 1.f);
  for (size_t i = 0; i < in.samples.size(); ++i) {  // the sign of every sample survives
    if (std::abs(in.samples[i]) > 1e-3) {
      ASSERT_EQ(in.samples[i] > 0, out.samples[i] > 0) << i;
    }
  }
}

TEST(DspLevel, FadeRunsFromSilenceToSourceLevel) {
  Sound in = sine(441, 1, 44100, 2, 0.5);
  dsp::Fade fade(0, 100, in.frames());
  // Fed in uneven blocks, as the editor streams a long selection.
  fade.prepare(in.rate, 2);
  Sound out = in;
  int64_t done = 0;
  // The last block asks for more than is left and is cut to 13093 frames, which makes the total
  // 44100.
  for (int64_t block : {1000, 7, 30000, 100000}) {
    int64_t n = std::min(block, out.frames() - done);
    fade.process(out.samples.data() + done * 2, n);
    done += n;
  }
  ASSERT_EQ(done, in.frames());
  EXPECT_EQ(out.samples[0], 0.f);
  // Exact equality requires the gain to be exactly 1 on the last frame.
  EXPECT_EQ(out.samples.back(), in.samples.back());
  auto head = std::vector<float>(out.samples.begin(), out.samples.begin() + 2000);
  auto tail = std::vector<float>(out.samples.end() - 2000, out.samples.end());
  // The first 2000 samples are 1000 stereo frames, where the gain is still below 0.023.
  EXPECT_LT(rms(head), 0.01);
  // The gain is still climbing from about 0.977 here, which costs some 0.1 dB and explains the
  // wider tolerance.
  EXPECT_NEAR(rmsDb(tail), rmsDb(in.samples), 0.2);
  // Half way the level is half.
  auto mid = std::vector<float>(out.samples.begin() + 44100 - 400, out.samples.begin() + 44100 + 400);
  // Sample 44100 is frame 22050, the middle of the fade. The 800 samples around it are 400 frames,
  // four whole periods of 441 Hz, so phase does not skew the RMS.
  EXPECT_NEAR(rms(mid) / rms(in.samples), 0.5, 0.01);
}

TEST(DspLevel, InvertMixedWithSourceIsSilence) {
  Sound in = stereoTones(440, 660, 0.5);
  dsp::Invert inv;
  Sound out = run(inv, in);
  // Changing only the sign loses no precision, so the sum can be compared with zero exactly.
  for (size_t i = 0; i < in.samples.size(); ++i) ASSERT_EQ(in.samples[i] + out.samples[i], 0.f);
}

TEST(DspLevel, NormalizeFactorBringsPeakToPercent) {
  Sound in = sine(1000, 0.5, 44100, 1, 0.2);
  double p = dsp::peakOf(in.samples.data(), in.frames(), 1);
  // The factor is about 2.5 for a peak of 0.2 and a goal of 50 %; Amplify takes percent, hence the
  // 100.
  dsp::Amplify amp(100 * dsp::normalizeFactor(p, 50));
  Sound out = run(amp, in);
  EXPECT_NEAR(peak(out.samples), 0.5, 1e-6);
  EXPECT_EQ(dsp::normalizeFactor(0, 50), 1);  // silence stays silence
}

TEST(DspLevel, NoiseLevelMatchesDbForBothKinds) {
  for (auto kind : {dsp::NoiseKind::Gaussian, dsp::NoiseKind::White}) {
    for (double db : {-50.0, -20.0, -92.0}) {
      dsp::AddNoise noise(db, kind);
      // Silence as input means that the output is the noise alone.
      Sound out = run(noise, silence(1, 44100, 2));
      // The 3 dB tolerance still catches white noise without its sqrt(3) scaling, which would be
      // 4.8 dB too low.
      EXPECT_NEAR(rmsDb(out.samples), db, 3) << int(kind) << " " << db;
    }
  }
  dsp::AddNoise loud(0, dsp::NoiseKind::Gaussian);  // the top of the slider: clipped, finite
  Sound out = run(loud, sine(100, 0.5, 44100, 1, 1.0));
  EXPECT_LE(peak(out.samples), 1.0);
}

TEST(DspLevel, ChannelMixMovesChannels) {
  Sound in = stereoTones(440, 1000, 0.5, 44100, 0.5);
  // In the gains the first letter is the source and the second the destination: lr = 40 puts 0.5 *
  // 0.4 = 0.2 of the left tone into the right output. A different tone in each channel shows where
  // each one went.
  struct Case { double ll, lr, rl, rr, leftAt440, leftAt1000, rightAt440, rightAt1000; };
  const Case cases[] = {
      {100, 0, 0, 100, 0.5, 0, 0, 0.5},    // unchanged
      {0, 100, 100, 0, 0, 0.5, 0.5, 0},    // swapped
      {30, 40, 30, 40, 0.15, 0.15, 0.2, 0.2},  // the window's defaults
  };
  for (const Case& c : cases) {
    dsp::ChannelMix mix(c.ll, c.lr, c.rl, c.rr);
    Sound out = run(mix, in);
    auto l = out.channel(0), r = out.channel(1);
    EXPECT_NEAR(toneAmplitude(l, 44100, 440), c.leftAt440, 0.01);
    EXPECT_NEAR(toneAmplitude(l, 44100, 1000), c.leftAt1000, 0.01);
    EXPECT_NEAR(toneAmplitude(r, 44100, 440), c.rightAt440, 0.01);
    EXPECT_NEAR(toneAmplitude(r, 44100, 1000), c.rightAt1000, 0.01);
  }
}

TEST(DspLevel, QuietRunFindsTheToneEdges) {
  Sound s = concat({silence(0.5), sine(1000, 1, 44100, 1, 0.5), silence(0.25)});
  // This is 0.1, a fifth of the tone's amplitude. At 1000 Hz the sine passes it two samples after
  // its start.
  float threshold = float(std::pow(10.0, -20 / 20.0));
  int64_t front = dsp::quietRun(s.samples.data(), s.frames(), 1, threshold, true);
  int64_t back = dsp::quietRun(s.samples.data(), s.frames(), 1, threshold, false);
  // The tone starts at zero phase: its first loud sample is a few samples in.
  EXPECT_NEAR(double(front), 22050, 5);
  EXPECT_NEAR(double(back), 11025, 25);
  // With no frames the run is 0 from either end.
  EXPECT_EQ(dsp::quietRun(s.samples.data(), 0, 1, threshold, true), 0);
}

// The level loops run several samples at a time; each must give, bit for bit, what the
// one-sample rule gives, at every tail length, for NaN, infinities, signed zeros and the edges.
TEST(DspLevels, ManySamplesAtOnceGiveTheOneSampleRule) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Covers both sides of the limits at 1 and -1, both zeros, both signs of NaN and a denormal
  // (1e-40).
  std::vector<float> values = {0.f, -0.f, 1.f, -1.f, std::nextafter(1.f, 2.f), std::nextafter(-1.f, -2.f),
                               std::nextafter(1.f, 0.f), 0.5f, -0.25f, 1e30f, -1e30f, inf, -inf, nan, -nan, 1e-40f};
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-2.f, 2.f);
  for (int i = 0; i < 200; ++i) values.push_back(u(rng));
  // Compares bytes because == would call equal NaNs different and the two zeros the same. The
  // empty check keeps a possibly null data() away from memcmp.
  auto sameBits = [](const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
  };
  // Short lengths exercise the leftover samples after whole groups, and stepping the start by 7
  // moves the special values to other places within a group.
  for (size_t len = 0; len <= 11; ++len)
    for (size_t at = 0; at + len <= values.size(); at += 7) {
      std::vector<float> x(values.begin() + long(at), values.begin() + long(at + len)), want = x;
      for (float& v : want) v = dsp::saturate(v);
      dsp::saturate(x.data(), int64_t(x.size()));
      ASSERT_TRUE(sameBits(x, want)) << "saturate, length " << len;
    }
  for (double percent : {145.0, 0.0, 1e9}) {
    std::vector<float> x = values, want = values;
    const float f = float(percent / 100);
    for (float& v : want) v = dsp::saturate(v * f);
    dsp::Amplify a(percent);
    a.prepare(44100, 1);
    a.process(x.data(), int64_t(x.size()));
    EXPECT_TRUE(sameBits(x, want)) << "amplify " << percent;
  }
  for (int channels : {1, 2, 3}) {
    // The 216 values divide evenly by 1, 2 and 3, so no channel count drops any of them.
    const int64_t frames = int64_t(values.size()) / channels, total = frames * 3;
    std::vector<float> x;
    for (int k = 0; k < 3; ++k) x.insert(x.end(), values.begin(), values.begin() + frames * channels);
    std::vector<float> want = x;
    for (int64_t i = 0; i < total; ++i) {  // the fade's own rule, frame by frame
      // Dividing by total - 1 puts the end level on the last frame: gain 0.2 at frame 0 and 1.5 at
      // total - 1. The sum is done in double and rounded once to float, and bit equality depends
      // on that.
      const float g = float(0.2 + (1.5 - 0.2) * std::min(double(i) / double(total - 1), 1.0));
      for (int c = 0; c < channels; ++c) want[size_t(i * channels + c)] = dsp::saturate(want[size_t(i * channels + c)] * g);
    }
    dsp::Fade fade(20, 150, total);
    fade.prepare(44100, channels);
    int64_t done = 0;
    // Blocks of 1, 5 and the rest start the later ones at odd places, so the fade has to carry its
    // position across calls.
    for (int64_t part : {int64_t(1), int64_t(5), total}) {  // blocks of any size, in order
      const int64_t n = std::min(part, total - done);
      fade.process(x.data() + done * channels, n);
      done += n;
    }
    EXPECT_TRUE(sameBits(x, want)) << "fade, channels " << channels;
    // Runs from -1, which means all channels, to one past the last channel, where no sample
    // matches and the expected peak is 0.
    for (int channel = -1; channel < channels + 1; ++channel) {
      double peak = 0;
      // std::max(peak, NaN) keeps peak, as the comparison is false, so peakOf has to pass over NaN
      // too, while an infinity becomes the peak.
      for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
          if (channel < 0 || c == channel) peak = std::max(peak, double(std::abs(values[size_t(i * channels + c)])));
      EXPECT_EQ(dsp::peakOf(values.data(), frames, channels, channel), peak) << channels << " " << channel;
    }
  }
}

}  // namespace
