// The synthesis engine: formula table, clipping, echo, stagger, repeat, envelope, reverse, absolute.
#include "generator/engine/Synth.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

using namespace morquel;

namespace {

// Checks the synthesis engine in layers: single formula values against a table worked out here,
// then whole sounds with one effect switched on at a time, then the drawn wave, and finally the
// block-wise plain sine against the formula. The state made here has no ramp, so a test sees just
// the effect it adds to it. Sample buffers count from 1, and sample k belongs to the time k - 1
// steps after the start; this is behind most index offsets in these tests. Expected values repeat
// the engine's float and double steps where the tolerance would notice a difference.
GeneratorState plain(int formula, int bitsIndex = 1) {
  GeneratorState st;
  st.FormulaIndex = formula;
  st.BitsIndex = static_cast<int16_t>(bitsIndex);
  st.RampKind = RampNone;
  st.RampFrac = {0, 0, 0};
  return st;
}

// A new random source for each call, so two sounds from the same state hold the same noise and can
// be compared.
SoundBuffers sound(const GeneratorState& st, float amp = 23000, float freq = 300, float dur = 0.1f) {
  UniformRandom rnd;
  return SoundPass(st, amp, freq, dur, rnd);
}

}  // namespace

TEST(MorquelFormulas, TableAtFixedArguments) {
  const double A = 1000, x = 0.7, Omega = 300 * TwoPiValue, Period = 44100 / 300.0;
  const double P = PiValue;
  float s17 = 0, s18 = 0;
  // Partial sums for formulas 17 and 18, six terms each: cos(x)/1, cos(3x)/9 and so on, and
  // cos(2x)/3, cos(4x)/15 and so on. They are cut to float after each term; sums kept in double
  // would differ by more than the 1e-9 tolerance allows.
  for (int k = 1; k <= 6; ++k) {
    s17 = float(s17 + std::cos((2 * k - 1) * x) / ((2 * k - 1) * (2 * k - 1)));
    s18 = float(s18 + std::cos(2 * k * x) / (4 * k * k - 1));
  }
  struct Row { int f; double expected; };
  // Formula 4 is left out because it is random and has its own test. Numbers outside 1 to 19 give
  // 0. In row 9 the sample index 200 is 53 steps into its second period of 147, so the value is
  // 1000 / 147 * 2 * 53 - 1000, about -278.9.
  const Row rows[] = {
      {1, std::sin(x) * A * 4},
      {2, (std::sin(x * P / 3) + std::sin(x)) * A * 4},
      {3, x * P * A * std::sin(x) / Omega},
      {5, (std::sin(x) + std::sin(x * x + std::pow(std::sin(x), 3))) * A / 3},
      {6, (std::sin(0.0) * A * P + P / 2) / ThreeHalvesPi},  // Int(0.7 / pi) = 0
      {7, std::pow(std::sin(x), 3) * A * 4},
      {8, std::pow(std::sin(x * x), 3) * A * 4},
      {9, (A / Period) * 2 * (200 % 147) - A},  // Period 147.0 rounds to 147
      {10, A},
      {11, std::sin(3 * x) / std::tan(x + 0.1) * A / Omega},
      {12, std::sin(3 * x) / std::tan(x + 0.01) * A * std::sin(x / 2)},
      {13, std::exp(std::sin(x + P / 2)) * A * std::sin(x)},
      {14, std::exp(std::sin(x * x + P / 2)) * A * std::sin(x)},
      {15, std::atan(std::cos(x * x * x) + std::sin(x * x)) * A},
      {16, std::pow(x, std::sin(x)) * A / Omega},
      {17, -A * 4 * s17 / P},
      {18, -A * (std::sin(x) / 2 + 1 / P - 2 * s18 / P)},
      {19, A / float(std::sin(x))},
      {20, 0},
      {0, 0},
  };
  UniformRandom rnd;
  const FormulaContext ctx{Omega, Period, false, &rnd};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.f);
    // The tolerance is relative for large values and stays at 1e-9 for expected values below 1.
    EXPECT_NEAR(FormulaValue(r.f, A, x, 200, 4, ctx), r.expected, 1e-9 * std::max(1.0, std::fabs(r.expected)));
  }
  // Gain m multiplies formulas 1, 2, 7 and 8 only.
  EXPECT_DOUBLE_EQ(FormulaValue(1, A, x, 0, 1, ctx) * 4, FormulaValue(1, A, x, 0, 4, ctx));
  EXPECT_DOUBLE_EQ(FormulaValue(13, A, x, 0, 1, ctx), FormulaValue(13, A, x, 0, 4, ctx));
}

TEST(MorquelFormulas, EdgeValuesAtZeroAndUndefinedSteps) {
  UniformRandom rnd;
  const double Omega = 100 * TwoPiValue;
  const FormulaContext ctx{Omega, 441, false, &rnd};
  EXPECT_DOUBLE_EQ(FormulaValue(16, 500, 0, 1, 1, ctx), 500 / Omega);  // 0^0 = 1
  EXPECT_DOUBLE_EQ(FormulaValue(19, 800, 0, 1, 1, ctx), 800 / 40.0);   // zero sine -> 40
  EXPECT_DOUBLE_EQ(FormulaValue(6, 900, 0, 1, 1, ctx), (PiValue / 2) / ThreeHalvesPi);
  // At 0 the argument is cos(0) + sin(0) = 1, so the result is 900 times a quarter of pi.
  EXPECT_NEAR(FormulaValue(15, 900, 0, 1, 1, ctx), 900 * std::atan(1.0), 1e-9);
  // The sawtooth starts each period at its lowest value, -A.
  EXPECT_DOUBLE_EQ(FormulaValue(9, 900, 0, 0, 1, ctx), -900);
  // Non-finite values count as 0: tangent of 0 under formulas 11 and 12, a negative base to a
  // fractional power under formula 16.
  EXPECT_EQ(FormulaValue(11, 900, -0.1, 1, 1, ctx), 0);
  EXPECT_EQ(FormulaValue(12, 900, -0.01, 1, 1, ctx), 0);
  EXPECT_EQ(FormulaValue(16, 900, -0.5, 1, 1, ctx), 0);
  // Formula 4: a difference of two uniform numbers, the same sequence in every run.
  UniformRandom a, b;
  const FormulaContext ca{Omega, 441, false, &a};
  for (int i = 0; i < 1000; ++i) {
    // Formula 4 draws twice and subtracts the second number from the first. The copy b must be
    // drawn in the same order and equally often, or the two sequences drift apart.
    const float r1 = b.next(), r2 = b.next();
    ASSERT_GE(r1, 0.f);
    ASSERT_LT(r1, 1.f);
    EXPECT_DOUBLE_EQ(FormulaValue(4, 1000, 0, i, 1, ca), double(r1 - r2) * 1000);
  }
}

TEST(MorquelFormulas, AbsoluteMakesEveryValueNonPositive) {
  UniformRandom rnd;
  const FormulaContext ctx{300 * TwoPiValue, 147, true, &rnd};
  // Formula 4 is included: its noise has to come out non-positive as well.
  for (int f = 1; f <= 19; ++f)
    for (double x = 0; x < 20; x += 0.37) ASSERT_LE(FormulaValue(f, 1000, x, int(x * 10), 4, ctx), 0.0) << f << " " << x;
  GeneratorState st = plain(1);
  st.AbsoluteOn = true;
  const SoundBuffers s = sound(st);
  EXPECT_LE(*std::max_element(s.Samples16.begin() + 1, s.Samples16.end()), 0);
  // With gain 4 the peak would be -92000, so it is cut at the lower limit.
  EXPECT_EQ(*std::min_element(s.Samples16.begin() + 1, s.Samples16.end()), -32768);
  UniformRandom r2;
  const WaveDrawing d = DrawPass(st, 480, 191, 23000, 5, r2);
  // y grows downwards on the picture, so a value of 0 or less ends at the centre line or above it.
  for (const auto& l : d.lines) ASSERT_LE(l.yEnd, d.halfH);  // above the centre line
}

TEST(MorquelSoundPass, SampleCountsAndClipping) {
  // The count is duration times rate, rounded: 0.1 * 5012 = 501.2 gives 501. A duration of 0 still
  // gives one sample, which keeps the division of the duration by the count defined.
  EXPECT_EQ(soundSampleCount(2.0f, 44100), 88200);
  EXPECT_EQ(soundSampleCount(0.1f, 5012), 501);
  EXPECT_EQ(soundSampleCount(0.0f, 5012), 1);

  // Formula 1 gets gain 4: 23000 is clipped to both limits; formula 10 has no gain.
  const SoundBuffers s1 = sound(plain(1));
  EXPECT_EQ(*std::max_element(s1.Samples16.begin() + 1, s1.Samples16.end()), 32767);
  EXPECT_EQ(*std::min_element(s1.Samples16.begin() + 1, s1.Samples16.end()), -32768);
  const long clipped = std::count_if(s1.Samples16.begin() + 1, s1.Samples16.end(),
                                     [](int16_t v) { return v == 32767 || v == -32768; });
  // A sine of peak 92000 is beyond the limits wherever its size exceeds about 0.36, which is
  // roughly three quarters of the time.
  EXPECT_GT(clipped, s1.NumSamples / 2);
  const SoundBuffers s10 = sound(plain(10));
  EXPECT_EQ(s10.Samples16[1], 0);  // Sgn(Sin(0))
  // Formula 10 is a square wave, so apart from the two levels just 0 can occur, where the sine is
  // exactly zero.
  for (int k = 2; k <= s10.NumSamples; ++k) ASSERT_TRUE(s10.Samples16[k] == 23000 || s10.Samples16[k] == -23000 || s10.Samples16[k] == 0) << k;
}

TEST(MorquelSoundPass, EightBitMapping) {
  // The value is divided by 256, cut towards zero, and 128 is added. Cutting towards zero makes
  // -255 give 128; an arithmetic shift would give 127. At the ends, 32767 gives 127 + 128 = 255
  // and -32768 gives 0.
  struct { int v; int b; } table[] = {{0, 128}, {-255, 128}, {255, 128}, {256, 129}, {-256, 127},
                                      {-32768, 0}, {32767, 255}, {-32767, 1}};
  for (auto r : table) EXPECT_EQ(eightBit(r.v), r.b) << r.v;
  // Silence (amplitude 1 gives values that round into -255..255) holds bytes of 128.
  const SoundBuffers s = sound(plain(1, 0), 1);
  for (int k = 1; k <= s.NumSamples; ++k) ASSERT_EQ(s.Samples8[k], 128);
  const SoundBuffers loud = sound(plain(1, 0), 23000);  // clipped at both limits
  EXPECT_EQ(*std::max_element(loud.Samples8.begin() + 1, loud.Samples8.end()), 255);
  EXPECT_EQ(*std::min_element(loud.Samples8.begin() + 1, loud.Samples8.end()), 0);
}

TEST(MorquelSoundPass, EchoEnvelopeDecaysWithItsCosine) {
  GeneratorState st = plain(10);
  st.EchoOn = true;
  st.EchoCount = 4;
  const SoundBuffers s = sound(st, 10000, 300, 1.0f);
  const int N = s.NumSamples;
  const double Omega = 300 * TwoPiValue;
  // Sample 1 is left out: its sine is 0, and the sign chosen below knows just the two levels.
  for (int k : {2, 1000, N / 3, N / 2 + 5, N - 1}) {
    const double sine = std::sin(Omega * (k - 1) / N);
    // The wave uses k - 1 and the envelope uses k. With 4 echoes the cosine runs through 4 half
    // turns over the sound while the exponential falls to e^-3.
    const float g = float(std::exp(-3.0 * k / N) * std::cos(k * 4.0 * PiValue / N));
    const float v = float(sine > 0 ? 10000 : -10000) * g;
    EXPECT_NEAR(s.Samples16[k], std::lrint(v), 1) << k;
  }
  // At N / 8 the cosine's angle is 4 * pi / 8, a quarter turn.
  EXPECT_LT(std::abs(s.Samples16[N / 8]), 30);     // first zero of the cosine
  EXPECT_LE(std::abs(s.Samples16[N - 1]), 500);    // e^-3 of 10000 at the end
}

TEST(MorquelSoundPass, StaggerAveragesTwoEarlierOutputs) {
  GeneratorState st = plain(4);
  st.EchoOn = st.StaggerOn = true;
  st.EchoCount = 5;
  const SoundBuffers s = sound(st, 20000, 300, 0.5f);
  const int N = s.NumSamples;
  // Half the length divided by the echo count: 22050 * 0.5 / 5 = 2205 samples.
  const float h = float(N * 0.5 / 5);
  for (int k : {int(h) + 1, int(h) + 7, N / 2, N}) {
    // For k = 2206 the two sources are samples 1479 (2206 - 727.65 + 1, rounded) and 2. They are
    // read from the finished output, as the stagger feeds on samples that it may already have
    // changed itself.
    const int b1 = s.Samples16[std::lrint(k - 0.33 * h + 1)], b2 = s.Samples16[std::lrint(k - h + 1)];
    EXPECT_EQ(s.Samples16[k], std::lrint(float(b1) / 2 + float(b2) / 2)) << k;
  }
}

TEST(MorquelSoundPass, RepeatCopiesTheFirstPart) {
  GeneratorState st = plain(4);
  st.RepeatOn = true;
  st.RepeatCount = 2;
  const SoundBuffers s = sound(st, 20000, 300, 0.1f);
  const int N = s.NumSamples;  // 4410
  // Length of the part that is repeated, 4410 / 2 = 2205 samples.
  const float sFrac = float(N / 2.0);
  EXPECT_EQ(s.Samples16[int(sFrac) + 1], s.Samples16[2]);
  // Sample 2206 equals sample 2, not sample 1, because of the + 1. The last one, 4410, equals
  // 2206, which is itself a copy; so the copying has to run upwards.
  for (int i = int(sFrac) + 1; i <= N; ++i) ASSERT_EQ(s.Samples16[i], s.Samples16[i - int(sFrac) + 1]) << i;
  EXPECT_NE(s.Samples16[10], s.Samples16[11]);  // noise, so the equalities mean something
}

TEST(MorquelSoundPass, EnvelopeRampsWithFractionZeroAndHalf) {
  GeneratorState st = plain(10);
  st.RampKind = RampRiseFall;
  st.RampFrac = {0, 0, 0};
  SoundBuffers s = sound(st, 20000, 300, 1.0f);
  const int N = s.NumSamples;
  // Sample 2 is the first that can show the envelope, since the square wave is 0 at sample 1.
  EXPECT_EQ(std::abs(s.Samples16[2]), 20000);  // jumps to full amplitude at the first step
  EXPECT_LE(std::abs(s.Samples16[N]), 1);       // decays to silence
  // With a rise fraction of 0 the whole sound is the fall, so halfway through half the amplitude
  // is left.
  EXPECT_NEAR(std::abs(s.Samples16[N / 2 + 1]), 10000, 2);

  st.RampKind = RampFallRise;
  s = sound(st, 20000, 300, 1.0f);
  EXPECT_EQ(s.Samples16[2], 0);  // first step goes to zero amplitude
  EXPECT_NEAR(std::abs(s.Samples16[N]), 20000, 2);

  st.RampKind = RampRiseFall;
  // The rise now takes the first half and the fall the second, giving half amplitude at one
  // quarter, full in the middle and half again at three quarters.
  st.RampFrac = {0.5f, 0.5f, 0};
  s = sound(st, 20000, 300, 1.0f);
  EXPECT_EQ(s.Samples16[1], 0);
  // 11025 steps are 75 whole cycles at 300 Hz, where the square wave changes sign. The + 2 looks
  // one step past that point.
  EXPECT_NEAR(std::abs(s.Samples16[N / 4 + 2]), 10000, 3);
  EXPECT_NEAR(std::abs(s.Samples16[N / 2 + 2]), 20000, 3);
  EXPECT_NEAR(std::abs(s.Samples16[3 * N / 4 + 2]), 10000, 3);
}

TEST(MorquelSoundPass, ReverseMirrorsTheSound) {
  for (int bits : {0, 1}) {
    // Formula 3 grows with time, so a sound that was not reversed could not pass as its own mirror
    // image.
    GeneratorState st = plain(3, bits);
    const SoundBuffers fwd = sound(st, 9000, 440, 0.3f);
    st.ReverseOn = true;
    const SoundBuffers rev = sound(st, 9000, 440, 0.3f);
    const int N = fwd.NumSamples;
    for (int k = 1; k <= N; ++k) {
      // Sample 1 pairs with N and N with 1; both sample widths have their own buffer and are
      // checked separately.
      if (bits) ASSERT_EQ(rev.Samples16[k], fwd.Samples16[N - k + 1]) << k;
      else ASSERT_EQ(rev.Samples8[k], fwd.Samples8[N - k + 1]) << k;
    }
  }
}

TEST(MorquelDrawPass, CleanSineAndPixelPeriodOfSawtooth) {
  UniformRandom rnd;
  GeneratorState st = plain(1);
  // Drawing gain is 1: a clean sine of amplitude T = 23000 * 0.5 * H / 32767.
  const WaveDrawing d = DrawPass(st, 480, 191, 23000, 4, rnd);
  // One value more than there are columns.
  ASSERT_EQ(d.DisplayValues.size(), 481u);
  // Half the picture height, 95.5, times 23000 / 32767 gives a peak of about 67 pixels.
  const float T = float(23000 * 0.5 * 191 / 32767.0);
  EXPECT_NEAR(*std::max_element(d.DisplayValues.begin(), d.DisplayValues.end()), T, 0.05);
  EXPECT_NEAR(*std::min_element(d.DisplayValues.begin(), d.DisplayValues.end()), -T, 0.05);
  EXPECT_FLOAT_EQ(d.halfH, 95.5f);
  // Formula 9 uses the column as the sample index: its drawn period is Period pixels.
  st = plain(9);
  st.SampleRate = 11025;
  const WaveDrawing saw = DrawPass(st, 480, 191, 23000, 225, rnd);  // Period 49
  // 11025 / 225 = 49, so columns 49 apart must hold the same height.
  for (int i = 0; i + 49 < 480; ++i) ASSERT_FLOAT_EQ(saw.DisplayValues[i], saw.DisplayValues[i + 49]) << i;
  // Reverse mirrors the columns; a tall value is cut at the bottom edge.
  st = plain(19);
  st.ReverseOn = true;
  const WaveDrawing r = DrawPass(st, 480, 191, 32767, 5, rnd);
  // Under reverse the first line drawn belongs to the rightmost column, 479.
  EXPECT_EQ(r.lines.front().c, 479);
  EXPECT_EQ(r.lines.back().c, 0);
  for (const auto& l : r.lines) ASSERT_LE(l.yEnd, 191.f);
}

TEST(MorquelDrawPass, TinyAndEmptySurfacesDoNotFail) {
  UniformRandom rnd;
  GeneratorState st = plain(4);
  st.EchoOn = st.StaggerOn = st.RepeatOn = true;
  // Counts of 32 over at most 7 columns push the look-back and repeat lengths below one column,
  // where an index could leave the buffer.
  st.EchoCount = 32;
  st.RepeatCount = 32;
  st.RampKind = RampRiseFall;
  st.RampFrac = {0.14f, 0.5f, 0};
  for (int w : {0, 1, 2, 3, 7}) {
    const WaveDrawing d = DrawPass(st, w, 1, 23000, 300, rnd);
    // One line for each column, so a width of 0 gives an empty drawing.
    EXPECT_EQ(int(d.lines.size()), w);
  }
}

// The plain sine is rendered block by block apart from the general path: it must give the samples
// the formula gives, including clipped ones and a phase summed over many samples.
TEST(MorquelSoundPass, PlainSineEqualsTheFormulaSampleForSample) {
  struct Case { float amp, freq, dur; int32_t rate; };
  // With gain 4 the peaks are 92000, which clips, 4000, which does not, and 32766.8, just under
  // the upper limit.
  for (const Case c : {Case{23000, 300, 2.0f, 44100}, Case{1000, 1234.5f, 3.0f, 22050}, Case{8191.7f, 7, 1.3f, 5012}}) {
    GeneratorState st = plain(1);
    st.SampleRate = c.rate;
    const SoundBuffers s = sound(st, c.amp, c.freq, c.dur);
    UniformRandom rnd;
    const FormulaContext ctx{c.freq * TwoPiValue, c.rate / double(c.freq), false, &rnd};
    // The step is the duration divided by the rounded sample count, not 1 / rate: 1.3 s at 5012 Hz
    // is 6515.6, so 6516 samples share the 1.3 s.
    const double dt = double(c.dur) / s.NumSamples;
    double t = 0;
    // t is added up step by step. Computing (k - 1) * dt would round differently in the last bits
    // and could turn a sample by one.
    for (int32_t k = 1; k <= s.NumSamples; ++k, t = t + dt) {
      // The order counts: cut to float, then limit to 16 bits, then round.
      const float v = limit16(float(FormulaValue(1, c.amp, ctx.Omega * t, k, 4, ctx)));
      ASSERT_EQ(s.Samples16[k], roundToInt(v)) << c.freq << " Hz, sample " << k;
    }
  }
}
