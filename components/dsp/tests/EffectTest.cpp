// Delay-line effects, dynamics, reverb and the player's numbered effects, measured on tones
// and clicks.
#include "components/dsp/Biquad.h"
#include "components/dsp/Distortion.h"
#include "components/dsp/Dynamics.h"
#include "components/dsp/Echo.h"
#include "components/dsp/Modulation.h"
#include "components/dsp/Noise.h"
#include "components/dsp/Reverb.h"
#include "components/dsp/StandardEffects.h"
#include "testsupport/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

using namespace suite::test;

namespace {

constexpr int kRate = 44100;

Sound run(dsp::Processor& p, Sound s) {
  p.prepare(s.rate, s.channels);
  p.process(s.samples.data(), s.frames());
  return s;
}

std::vector<float> window(const std::vector<float>& x, double fromS, double toS) {
  size_t a = std::min(x.size(), size_t(fromS * kRate)), b = std::min(x.size(), size_t(toS * kRate));
  return std::vector<float>(x.begin() + a, x.begin() + b);
}

Sound noise(double seconds, int channels, double db = -10) {
  dsp::AddNoise n(db, dsp::NoiseKind::Gaussian);
  return run(n, silence(seconds, kRate, channels));
}

// Level in dB of the part of `x` above (or below) `hz`.
double bandDb(std::vector<float> x, dsp::FilterKind kind, double hz) {
  dsp::Biquad a({kind, hz, 0.7071}), b({kind, hz, 0.7071});
  a.prepare(kRate, 1);
  b.prepare(kRate, 1);
  a.process(x.data(), int64_t(x.size()));
  b.process(x.data(), int64_t(x.size()));
  return rmsDb(x);
}

Sound click(double seconds, int channels = 1) {
  Sound s = silence(seconds, kRate, channels);
  for (int c = 0; c < channels; ++c) s.samples[size_t(c)] = 0.8f;
  return s;
}

TEST(DspEcho, DelayDialogEchoesAtItsTimeAndLevels) {
  // Delay 300 ms, mix depth 50 %, feedback 50 %: echoes at 300, 600 ms at 0.4, 0.2.
  dsp::Echo echo(dsp::Echo::fromDelayDialog(300, 50, 50));
  Sound out = run(echo, click(1.0, 2));
  auto l = out.channel(0), r = out.channel(1);
  size_t at = size_t(0.3 * kRate);
  EXPECT_FLOAT_EQ(l[0], 0.8f);
  EXPECT_NEAR(l[at], 0.4, 1e-6);
  EXPECT_NEAR(l[2 * at], 0.2, 1e-6);
  EXPECT_NEAR(r[at], 0.4, 1e-6);
  EXPECT_NEAR(rms(window(l, 0.01, 0.29)), 0, 1e-9);  // nothing in between
}

// Instantaneous frequency of a tone in 10 ms windows, by zero crossings.
std::vector<double> frequencyTrack(const std::vector<float>& x) {
  std::vector<double> f;
  const size_t w = kRate / 100;
  for (size_t a = 0; a + w <= x.size(); a += w)
    f.push_back(dominantFrequency(std::vector<float>(x.begin() + a, x.begin() + a + w), kRate));
  return f;
}

TEST(DspModulation, VibratoSwingsThePitchByItsDepthAtItsRate) {
  // Depth 40 % -> 2 ms swing at 3 Hz: the pitch swings +-2 pi * 3 * 0.002 = +-3.8 %.
  dsp::ModulatedDelay vib(dsp::vibratoSettings(40, 3, 0));
  Sound out = run(vib, sine(1000, 2, kRate, 1, 0.5));
  auto track = frequencyTrack(window(out.samples, 0.1, 2.0));
  auto [lo, hi] = std::minmax_element(track.begin(), track.end());
  EXPECT_NEAR(*hi, 1000 * 1.038, 15);
  EXPECT_NEAR(*lo, 1000 / 1.038, 15);
  // Level unchanged: the vibrato only moves the pitch.
  EXPECT_NEAR(rmsDb(window(out.samples, 0.1, 2)), rmsDb(window(sine(1000, 2).samples, 0.1, 2)), 0.3);
}

TEST(DspModulation, SliderMappingsStayInsideTheirLimits) {
  auto chorus = dsp::chorusSettings(50, 30, 2, 40, 100, 0);
  EXPECT_NEAR(chorus.delayMs, 17.5, 1e-9);
  EXPECT_NEAR(chorus.sweepMs, 1.75, 1e-9);
  EXPECT_NEAR(chorus.rateHz, 1, 1e-9);
  auto flanger = dsp::flangerSettings(50, 30, 10, 50, 5, 1);
  EXPECT_NEAR(flanger.delayMs, 5, 1e-9);
  EXPECT_NEAR(flanger.sweepMs, 2.5, 1e-9);
  EXPECT_EQ(flanger.shape, dsp::LfoShape::Triangle);
  // 99 Hz at 99 %: the swing is held so that the pitch stays within +-50 %.
  auto fast = dsp::vibratoSettings(99, 99, 0);
  EXPECT_LE(2 * 3.14159265 * 99 * fast.sweepMs / 1000, 0.5 + 1e-9);
}

TEST(DspModulation, ChorusAndFlangerKeepTheToneAndTheLevel) {
  for (auto settings : {dsp::chorusSettings(50, 30, 2, 40, 100, 0), dsp::flangerSettings(50, 30, 10, 50, 5, 0)}) {
    dsp::ModulatedDelay fx(settings);
    Sound out = run(fx, sine(440, 2, kRate, 2, 0.5));
    EXPECT_NEAR(dominantFrequency(window(out.channel(0), 0.2, 2), kRate), 440, 3);
    // On a broad sound the level stays within a few dB (a pure tone may meet a notch).
    fx.reset();
    Sound n = noise(2, 2);
    Sound wet = run(fx, n);
    EXPECT_NEAR(rmsDb(window(wet.samples, 0.2, 2)), rmsDb(window(n.samples, 0.2, 2)), 3);
  }
}

TEST(DspModulation, FlangerCombsNoise) {
  // A flanger at a fixed 1 ms delay and full feedback notches white noise at 500 Hz
  // (half the inverse delay) and lifts it at 1000 Hz.
  dsp::ModulationSettings fixed;
  fixed.delayMs = 1;
  fixed.sweepMs = 0;
  fixed.mix = 0.5;
  fixed.feedback = 0;
  dsp::ModulatedDelay fx(fixed);
  Sound in = sine(500, 1, kRate, 1, 0.5);
  Sound out = run(fx, in);
  EXPECT_LT(toneAmplitude(window(out.samples, 0.1, 1), kRate, 500), 0.01);
  Sound in2 = sine(1000, 1, kRate, 1, 0.5);
  EXPECT_NEAR(toneAmplitude(window(run(fx, in2).samples, 0.1, 1), kRate, 1000), 0.5, 0.01);
}

TEST(DspDynamics, CompressorAndExpanderSteadyLevels) {
  // Tone RMS levels in dBFS in, expected out: compressor -20 dB, 50 % (2:1); expander -50 dB, 50 %.
  struct Case { dsp::Dynamics::Mode mode; double threshold, rate, inDb, outDb; };
  const Case cases[] = {
      {dsp::Dynamics::Mode::Compress, -20, 50, -6, -13},
      {dsp::Dynamics::Mode::Compress, -20, 50, -30, -30},
      {dsp::Dynamics::Mode::Compress, -20, 100, -6, -20},
      {dsp::Dynamics::Mode::Expand, -50, 50, -60, -70},
      {dsp::Dynamics::Mode::Expand, -50, 50, -30, -30},
  };
  for (const Case& c : cases) {
    dsp::Dynamics d(c.mode, c.threshold, c.rate, 50);
    double amplitude = std::pow(10.0, (c.inDb + 3.0103) / 20);  // a sine's RMS is 3 dB under its peak
    Sound out = run(d, sine(1000, 1.5, kRate, 2, amplitude));
    EXPECT_NEAR(rmsDb(window(out.channel(0), 0.7, 1.5)), c.outDb, 0.5) << c.inDb << " thr " << c.threshold;
    EXPECT_NEAR(d.gainDbAt(c.inDb), c.outDb - c.inDb, 1e-9);
  }
}

TEST(DspReverb, TailDecaysAndLosesItsHighsFirst) {
  dsp::Reverb rev(dsp::reverbSettings(7, 95, 95, 75, 8000, 10));
  Sound out = run(rev, concat({noise(0.2, 2), silence(1.8, kRate, 2)}));
  auto l = out.channel(0);
  auto early = window(l, 0.25, 0.5), late = window(l, 0.9, 1.15);
  EXPECT_GT(rmsDb(early), -40);              // a tail exists
  EXPECT_LT(rmsDb(late), rmsDb(early) - 6);  // and dies away
  // The highs die sooner: the share above 6 kHz against below 1 kHz falls along the tail.
  auto tilt = [](const std::vector<float>& w) {
    return bandDb(w, dsp::FilterKind::HighPass, 6000) - bandDb(w, dsp::FilterKind::LowPass, 1000);
  };
  EXPECT_LT(tilt(late), tilt(early) - 3);
  // The two channels are not copies of each other (width).
  EXPECT_NE(out.channel(0), out.channel(1));
}

TEST(DspExtremes, EveryEffectAtBothEndsOfItsSlidersIsFiniteAndInsideFullScale) {
  std::vector<std::unique_ptr<dsp::Processor>> fx;
  for (double v : {1.0, 99.0, 100.0, 0.0, -5.0, 1e9}) {
    fx.push_back(std::make_unique<dsp::ModulatedDelay>(dsp::chorusSettings(v, v, v, v, v, 0)));
    fx.push_back(std::make_unique<dsp::ModulatedDelay>(dsp::flangerSettings(v, v, v, v, v, 1)));
    fx.push_back(std::make_unique<dsp::ModulatedDelay>(dsp::vibratoSettings(v, v, 0)));
    fx.push_back(std::make_unique<dsp::Echo>(dsp::Echo::fromDelayDialog(v * 9, v, v)));
    fx.push_back(std::make_unique<dsp::Reverb>(dsp::reverbSettings(v / 10, v, v, v, v * 100, int(v))));
    fx.push_back(std::make_unique<dsp::Dynamics>(dsp::Dynamics::Mode::Compress, -v, v, v * 10));
    fx.push_back(std::make_unique<dsp::Dynamics>(dsp::Dynamics::Mode::Expand, -v, v, v));
  }
  fx.push_back(std::make_unique<dsp::ModulatedDelay>(dsp::chorusSettings(NAN, INFINITY, NAN, NAN, NAN, 7)));
  for (int n = 0; n < dsp::kStandardEffectCount; ++n) fx.push_back(dsp::makeStandardEffect(n));
  EXPECT_EQ(dsp::makeStandardEffect(dsp::kStandardEffectCount), nullptr);
  for (size_t i = 0; i < fx.size(); ++i) {
    Sound out = run(*fx[i], concat({sine(3000, 0.3, kRate, 2, 1.0), sine(30, 0.3, kRate, 2, 1.0)}));
    for (float v : out.samples) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f) << "effect " << i;
  }
}

TEST(DspPlayerEffects, GargleAndDistortionShapeAsNamed) {
  dsp::Gargle gargle(20);
  Sound g = run(gargle, sine(1000, 1, kRate, 1, 0.5));
  // A triangle from 0 to 1 at 20 Hz: the mean square falls to a third.
  EXPECT_NEAR(rmsDb(g.samples) - rmsDb(sine(1000, 1).samples), 10 * std::log10(1 / 3.0), 0.3);
  dsp::Distortion dist;
  Sound d = run(dist, sine(500, 1, kRate, 1, 0.5));
  auto tail = window(d.samples, 0.1, 1);
  EXPECT_GT(toneAmplitude(tail, kRate, 1500), 0.05);  // odd harmonics appear
}

// Reverb, echo and the modulated delays work a run of frames at a time inside a block; the
// samples must not depend on how the sound is cut into blocks.
TEST(DspBlocks, DelayEffectsGiveTheSameSamplesWhateverTheBlockSizes) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> u(-0.9f, 0.9f);
  for (int channels : {1, 2, 3}) {
    std::vector<float> in(size_t(44100 * channels));
    for (float& v : in) v = u(rng);
    const int64_t frames = int64_t(in.size()) / channels;
    auto make = [](int which) -> std::unique_ptr<dsp::Processor> {
      if (which == 0) return std::make_unique<dsp::Reverb>(dsp::reverbSettings(7, 40, 50, 75, 8000, 10));
      if (which == 1) return std::make_unique<dsp::Reverb>(dsp::reverbSettings(2, 60, 80, 90, 3000, 7));
      if (which == 2) return std::make_unique<dsp::ModulatedDelay>(dsp::chorusSettings(70, 30, 2, 40, 100, 0));
      if (which == 3) return std::make_unique<dsp::ModulatedDelay>(dsp::flangerSettings(20, 50, 50, 50, 50, 1));
      dsp::EchoSettings e;  // one frame on the left (each frame hears the one before), 700 ms on the right
      e.leftDelayMs = which == 4 ? 0 : 300;
      e.rightDelayMs = which == 4 ? 700 : 0.05;
      e.level = 0.9;
      e.feedback = 0.9;
      return std::make_unique<dsp::Echo>(e);
    };
    for (int which = 0; which < 6; ++which) {
      std::vector<float> whole = in, cut = in;
      auto a = make(which), b = make(which);
      a->prepare(kRate, channels);
      a->process(whole.data(), frames);
      b->prepare(kRate, channels);
      int64_t done = 0;
      for (int64_t k = 0; done < frames; ++k) {
        const int64_t sizes[] = {1, 255, 256, 257, 3, 4096};
        const int64_t n = std::min(sizes[k % 6], frames - done);
        b->process(cut.data() + done * channels, n);
        done += n;
      }
      EXPECT_EQ(std::memcmp(whole.data(), cut.data(), whole.size() * sizeof(float)), 0) << which << ", " << channels;
    }
  }
}

}  // namespace
