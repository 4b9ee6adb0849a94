// Filters and the equaliser against the analytic response of their own coefficients, and the
// mapping of the filter dialog's numbers (Ratio, Steep, gain) onto them.
#include "components/dsp/Biquad.h"
#include "components/dsp/Equalizer.h"
#include "testsupport/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace suite::test;

namespace {

constexpr int kRate = 44100;
constexpr double kResponseToleranceDb = 1.0;

// Level in dB that a steady tone of `hz` comes out with, measured after the filter settled.
double measuredGainDb(dsp::Processor& p, double hz, int channels = 1) {
  Sound s = sine(hz, 1.0, kRate, channels, 0.25);
  p.prepare(kRate, channels);
  p.reset();
  p.process(s.samples.data(), s.frames());
  auto ch = s.channel(channels - 1);
  std::vector<float> tail(ch.begin() + kRate / 2, ch.end());
  return toDb(toneAmplitude(tail, kRate, hz) / 0.25);
}

struct FilterCase {
  const char* name;
  dsp::FilterKind kind;
  double ratio;   // sample rate / frequency, as the filter calls pass it
  double second;  // Steep for pass/band/notch, gain dB for shelves and peak
  double third;   // slope % for shelves, width % for peak
};

dsp::FilterShape shapeOf(const FilterCase& c) {
  dsp::FilterShape f;
  f.kind = c.kind;
  f.frequencyHz = dsp::frequencyFromRatio(c.ratio, kRate);
  f.q = dsp::qFromSteep(c.second);
  f.gainDb = c.second;
  f.slope = c.third / 100;
  f.bandwidthOctaves = c.third / 100;
  return f;
}

TEST(DspFilter, ResponseMatchesTheAnalyticBiquadAtThreeFrequencies) {
  const FilterCase cases[] = {
      {"low pass 1 kHz steep 50", dsp::FilterKind::LowPass, 44.1, 50, 0},
      {"high pass 1 kHz steep 100", dsp::FilterKind::HighPass, 44.1, 100, 0},
      {"band pass 2 kHz steep 100", dsp::FilterKind::BandPass, 22.05, 100, 0},
      {"notch 1 kHz steep 50", dsp::FilterKind::Notch, 44.1, 50, 0},
      {"low shelf 500 Hz -10 dB", dsp::FilterKind::LowShelf, 88.2, -10, 100},
      {"high shelf 4 kHz -10 dB", dsp::FilterKind::HighShelf, 11.025, -10, 100},
      {"peak 1 kHz +20 dB", dsp::FilterKind::Peak, 44.1, 20, 100},
  };
  for (const FilterCase& c : cases) {
    dsp::FilterShape shape = shapeOf(c);
    double f0 = shape.frequencyHz;
    for (double hz : {f0 / 4, f0, std::min(f0 * 4, 18000.0)}) {
      dsp::Biquad b(shape);
      double measured = measuredGainDb(b, hz, 2);
      double expected = dsp::responseDb(dsp::designBiquad(shape, kRate), hz, kRate);
      // A notch's centre is deeper than a 1 s tone can show: only require it to be deep.
      if (expected < -40) {
        EXPECT_LT(measured, -30) << c.name << " at " << hz;
      } else {
        EXPECT_NEAR(measured, expected, kResponseToleranceDb) << c.name << " at " << hz;
      }
    }
  }
}

TEST(DspFilter, CookbookShapesAtTheirCorners) {
  // Butterworth low pass: -3 dB at the corner; band pass 0 dB at the centre; peak = its gain.
  auto at = [](dsp::FilterShape s, double hz) { return dsp::responseDb(dsp::designBiquad(s, kRate), hz, kRate); };
  dsp::FilterShape lp{dsp::FilterKind::LowPass, 1000, dsp::qFromSteep(50)};
  EXPECT_NEAR(at(lp, 1000), -3.01, 0.05);
  EXPECT_NEAR(at(lp, 100), 0, 0.05);
  EXPECT_LT(at(lp, 10000), -35);
  dsp::FilterShape bp{dsp::FilterKind::BandPass, 2000, dsp::qFromSteep(100)};
  EXPECT_NEAR(at(bp, 2000), 0, 0.01);
  dsp::FilterShape peak{dsp::FilterKind::Peak, 1000, 0.7, 12, 1, 1};
  EXPECT_NEAR(at(peak, 1000), 12, 0.01);
  dsp::FilterShape shelf{dsp::FilterKind::LowShelf, 500, 0.7, -10, 1};
  EXPECT_NEAR(at(shelf, 30), -10, 0.1);
  EXPECT_NEAR(at(shelf, 15000), 0, 0.1);
}

TEST(DspFilter, SteepMapsToQOnALogScale) {
  EXPECT_NEAR(dsp::qFromSteep(50), 0.7071, 1e-3);
  EXPECT_NEAR(dsp::qFromSteep(75), 1.4142, 1e-3);
  EXPECT_NEAR(dsp::qFromSteep(100), 2.8284, 1e-3);
  EXPECT_NEAR(dsp::qFromSteep(25), 0.3536, 1e-3);
  EXPECT_EQ(dsp::qFromSteep(-5), dsp::qFromSteep(1));     // held to the dialog's range
  EXPECT_EQ(dsp::qFromSteep(1000), dsp::qFromSteep(100));
  EXPECT_NEAR(dsp::frequencyFromRatio(44.1, 44100), 1000, 1e-9);
  EXPECT_EQ(dsp::frequencyFromRatio(0, 44100), 0);
}

TEST(DspFilter, CornersAtOrAboveNyquistAndExtremeGainsStayFinite) {
  // The dialog lets the frequency run to 44100 Hz (ratio 1) and shelf gains to -92 dB.
  struct Extreme { dsp::FilterKind kind; double hz, q, gain; };
  const Extreme cases[] = {
      {dsp::FilterKind::LowPass, 22050, 0.18, 0},  {dsp::FilterKind::HighPass, 44100, 2.83, 0},
      {dsp::FilterKind::BandPass, 30000, 2.83, 0}, {dsp::FilterKind::Notch, 22050, 0.18, 0},
      {dsp::FilterKind::LowShelf, 44100, 1, -92},  {dsp::FilterKind::HighShelf, 22050, 1, -92},
      {dsp::FilterKind::Peak, 44100, 1, 100},      {dsp::FilterKind::LowPass, 1, 2.83, 0},
  };
  for (const Extreme& e : cases) {
    dsp::FilterShape s{e.kind, e.hz, e.q, e.gain, 1, 1};
    dsp::Biquad b(s);
    Sound x = concat({sine(15000, 0.2, kRate, 2, 0.9), sine(50, 0.2, kRate, 2, 0.9)});
    b.prepare(kRate, 2);
    b.process(x.samples.data(), x.frames());
    for (float v : x.samples) ASSERT_TRUE(std::isfinite(v)) << int(e.kind) << " " << e.hz;
  }
}

const std::vector<double> kBands = {31, 62, 125, 250, 500, 1000, 2000, 4000, 6000, 9000, 12000, 16000};

TEST(DspEqualizer, OneBandRaisedByItsGainOthersAlone) {
  for (size_t band : {size_t(1), size_t(5), size_t(9)}) {
    for (double gain : {20.0, -20.0}) {
      std::vector<double> gains(12, 0.0);
      gains[band] = gain;
      dsp::Equalizer eq;
      dsp::setUpGraphicEqualizer(eq, gains, kBands);
      EXPECT_NEAR(measuredGainDb(eq, kBands[band]), gain, 1.0) << band << " " << gain;
      size_t distant = band < 6 ? band + 5 : band - 5;
      EXPECT_NEAR(measuredGainDb(eq, kBands[distant]), 0, 1.0) << band << " " << gain;
    }
  }
}

TEST(DspEqualizer, GainChangesFollowWhileRunning) {
  dsp::Equalizer eq;
  ASSERT_TRUE(eq.createBand(0, 1000, 12, 1));  // as the player makes its bands
  EXPECT_FALSE(eq.createBand(dsp::Equalizer::kMaxBands, 1000, 12, 0));
  EXPECT_NEAR(measuredGainDb(eq, 1000), 1, 0.2);
  eq.setGain(0, -12);
  EXPECT_NEAR(measuredGainDb(eq, 1000), -12, 0.5);
  auto c = eq.coefficients(kRate);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_NEAR(dsp::responseDb(c[0], 1000, kRate), -12, 0.01);
}

// Filters in a row run side by side; each must still give exactly what one pass of its own
// gives, for one channel, a pair, any number of filters and blocks shorter than the row.
TEST(BiquadCascade, SideBySideGivesTheSamplesOfOnePassEach) {
  std::vector<dsp::BiquadCoefficients> filters;
  for (double hz : {60.0, 250.0, 1000.0, 3000.0, 8000.0, 12000.0}) {
    dsp::FilterShape f;
    f.kind = dsp::FilterKind::Peak;
    f.frequencyHz = hz;
    f.gainDb = hz < 1000 ? 9 : -7;
    filters.push_back(dsp::designBiquad(f, kRate));
  }
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1.f, 1.f);
  for (int count = 1; count <= int(filters.size()); ++count)
    for (int channels : {1, 2, 3}) {
      std::vector<float> x(size_t(3000 * channels));
      for (float& v : x) v = u(rng);
      std::vector<float> want = x;
      std::vector<double> z(size_t(2 * count * channels), 0.0), zWant = z;
      int64_t done = 0;
      for (int64_t part : {int64_t(2), int64_t(1), int64_t(997), int64_t(2000)}) {
        // Reference: each filter over the block in turn, one sample at a time.
        for (int k = 0; k < count; ++k)
          for (int c = 0; c < channels; ++c) {
            const dsp::BiquadCoefficients& f = filters[size_t(k)];
            double& z1 = zWant[size_t((k * channels + c) * 2)];
            double& z2 = zWant[size_t((k * channels + c) * 2 + 1)];
            for (int64_t i = done; i < done + part; ++i) {
              float& v = want[size_t(i * channels + c)];
              double in = v, out = f.b0 * in + z1;
              z1 = f.b1 * in - f.a1 * out + z2;
              z2 = f.b2 * in - f.a2 * out;
              v = float(out);
            }
          }
        for (int c = 0; c < channels;) {
          const bool pair = c + 1 < channels;
          std::vector<const dsp::BiquadCoefficients*> stages;
          std::vector<double*> states;
          for (int k = 0; k < count; ++k) {
            stages.push_back(&filters[size_t(k)]);
            states.push_back(z.data() + (k * channels + c) * 2);
          }
          dsp::runBiquads(stages.data(), states.data(), count, x.data() + done * channels, part, channels, c, pair);
          c += pair ? 2 : 1;
        }
        done += part;
      }
      EXPECT_EQ(std::memcmp(x.data(), want.data(), x.size() * sizeof(float)), 0) << count << " filters, " << channels;
      EXPECT_EQ(z, zWant) << count << " filters, " << channels;
    }
}

}  // namespace
