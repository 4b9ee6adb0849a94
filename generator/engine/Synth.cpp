/*
 * Computes waveform values from numbered formulas and shapes them for the screen and for sound.
 * DrawPass and RenderSamples follow the same path for each value: formula, then echo, then repeat,
 * with the ramp setting the amplitude for the value after it. Echo and repeat read back what the
 * same pass has stored, so values must be produced in ascending order. Reversal therefore never
 * alters that order: drawing only mirrors the column, and sound turns the samples round at the
 * end. SoundPass wraps RenderSamples in buffers indexed from 1.
 */
#include "generator/engine/Synth.h"

#include <algorithm>

namespace morquel {

int32_t rateForStep(int step) {
  switch (step) {
    case 1: return 5012;
    case 2: return 11025;
    case 3: return 22050;
    case 4: return 44100;
    default: return 0;
  }
}

int rateStep(int32_t sampleRate) {
  // Searching through rateForStep keeps the two directions in agreement; 48000, for example,
  // matches no step and gives 0.
  for (int s = 1; s <= 4; ++s)
    if (rateForStep(s) == sampleRate) return s;
  return 0;
}

const QStringList& formulaListTexts() {
  // Entry 0 belongs to formula index 1. These are labels only: rawFormula does the arithmetic,
  // with its own scaling and small offsets.
  static const QStringList texts = {
      "1.  Sin(x)",
      "2.  Sin(x) + Sin(x * pi / 3)",
      "3.  (x * pi) * Sin(x)",
      "4.  (Rnd - Rnd)",
      "5.  Sin(x) + Sin(x)^2 + Sin(x)^3",
      "6.  Sin(Int(x / pi)) * pi + pi / 2",
      "7.  Sin(x)^3",
      "8.  Sin(x^2)^3",
      "9.  Sawtooth 1",
      "10. Squarewave",
      "11. Sin(3 * x) / Tan(x)",
      "12. (Sin(3 * x) / Tan(x)) * sin(x / 2)",
      "13. Exp(Sin(x + pi / 2)) * Sin(x)",
      "14. Exp(Sin(x^2 + pi / 2)) * Sin(x)",
      "15. Atn(Cos(x^3) + Sin(x^2))",
      "16. x^Sin(x)",
      "17. Sawtooth 2",
      "18. Bumps",
      "19. Cosec(x)",
  };
  return texts;
}

namespace {

double sgn(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Sum of Cos((2k - 1) x) / (2k - 1)^2 for k = 1..6, kept in a Single as it grows.
float sawtoothSum(double x) {
  float S = 0;
  for (int k = 1; k <= 6; ++k) {
    const double odd = 2.0 * k - 1;
    S = static_cast<float>(S + std::cos(odd * x) / (odd * odd));
  }
  return S;
}

// Sum of Cos(2k x) / (4k^2 - 1) for k = 1..6, kept in a Single as it grows.
float bumpsSum(double x) {
  float S = 0;
  for (int k = 1; k <= 6; ++k) S = static_cast<float>(S + std::cos(2.0 * k * x) / (4.0 * k * k - 1));
  return S;
}

double sawtooth1(double A, int32_t n, double Period) {
  // The ramp climbs from -A by 2A / Period a step and restarts every p steps. At 44100 samples per
  // second and 300 Hz the period is 147, so n = 146 reaches about 0.986 A. Raising p to 1 prevents
  // a remainder by zero when the period rounds to 0.
  int32_t p = roundToInt(Period);
  if (p < 1) p = 1;
  return (A / Period) * 2 * (n % p) - A;
}

double rawFormula(int32_t f, double A, double x, int32_t n, int32_t m, const FormulaContext& c) {
  switch (f) {
    case 1: return std::sin(x) * A * m;
    case 2: return (std::sin(x * PiValue / 3) + std::sin(x)) * A * m;
    case 3: return x * PiValue * A * std::sin(x) / c.Omega;
    case 4: {
      // Two separate statements fix the order of the draws, which a single expression would leave
      // to the compiler. Each value uses up two numbers and lies strictly between -A and A.
      const float r1 = c.rnd->next();
      const float r2 = c.rnd->next();
      const float d = r1 - r2;
      return d * A;
    }
    case 5: return (std::sin(x) + std::sin(x * x + std::pow(std::sin(x), 3.0))) * A / 3;
    case 6: return (std::sin(std::floor(x / PiValue)) * A * PiValue + PiValue / 2) / ThreeHalvesPi;
    case 7: return std::pow(std::sin(x), 3.0) * A * m;
    case 8: return std::pow(std::sin(x * x), 3.0) * A * m;
    case 9: return sawtooth1(A, n, c.Period);
    case 10: return sgn(std::sin(x)) * A;
    // The offset inside the tangent keeps x = 0 from being 0/0: the result there is 0 / tan(0.1) =
    // 0.
    case 11: return std::sin(3 * x) / std::tan(x + 0.1) * A / c.Omega;
    case 12: return std::sin(3 * x) / std::tan(x + 0.01) * A * std::sin(x / 2);
    case 13: return std::exp(std::sin(x + PiValue / 2)) * A * std::sin(x);
    case 14: return std::exp(std::sin(x * x + PiValue / 2)) * A * std::sin(x);
    case 15: return std::atan(std::cos(std::pow(x, 3.0)) + std::sin(x * x)) * A;
    case 16: return std::pow(x, std::sin(x)) * A / c.Omega;  // pow(0, 0) is 1
    // At x = 0 the six terms add up to about 1.192, so the value is about -1.518 A; it can exceed
    // the amplitude and relies on later limiting.
    case 17: return -A * 4 * sawtoothSum(x) / PiValue;
    case 18: return -A * (std::sin(x) / 2 + 1 / PiValue - 2 * bumpsSum(x) / PiValue);
    case 19: {
      float s = static_cast<float>(std::sin(x));
      // At x = 0 this gives A / 40 instead of a division by zero. The test follows the cast to
      // float because the float is the divisor.
      if (s == 0) s = 40;
      return A / s;
    }
    default: return 0;
  }
}

}  // namespace

double FormulaValue(int32_t formulaIndex, double A, double x, int32_t n, int32_t m, const FormulaContext& ctx) {
  double R = rawFormula(formulaIndex, A, x, n, m, ctx);
  if (!std::isfinite(R)) R = 0;  // an overflowing tangent or power is clipped like silence
  // The fold is to the negative side, which DrawPass shows above the centre line because surface
  // rows count downwards.
  if (ctx.AbsoluteOn) R = -std::fabs(R);
  return R;
}

void ApplyEcho(const GeneratorState& st, float& y, int32_t i, int32_t count, const EarlierValues& earlier) {
  const double E = st.EchoCount;
  // The exponential fades from 1 to about 0.05 over the pass while the cosine makes E half-turns.
  // With E = 7, the gain at i = count / 7 is exp(-3/7) * cos(pi), about -0.65.
  const float g = static_cast<float>(std::exp(-3.0 * i / count) * std::cos(i * E * PiValue / count));
  y = y * g;
  if (st.StaggerOn) {
    // Past the first h values stagger replaces the faded value with the mean of two earlier ones.
    // For count = 1400 and E = 7, h is 100, so i = 200 averages the values at 168 and 101. When h
    // is small the first index can reach i or beyond, which the view must answer with 0.
    const float h = static_cast<float>(count * 0.5 / E);
    if (i > h) {
      const float b1 = earlier.at(i - 0.33 * h + 1);
      const float b2 = earlier.at(i - h + 1.0);
      y = b1 / 2 + b2 / 2;
    }
  }
  y = limit16(y);
}

void ApplyRepeat(const GeneratorState& st, float& y, int32_t i, int32_t count, const EarlierValues& earlier) {
  // Values up to s are kept; later ones are copied. With count = 1000 and RepeatCount = 4, s is
  // 250: i = 251 reads 2, and i = 501 reads 252, itself a copy of 3. This chaining is why the pass
  // must run forwards.
  const float s = static_cast<float>(static_cast<double>(count) / st.RepeatCount);
  if (i > s) {
    double j = roundEven(i - static_cast<double>(s) + 1);
    if (j < 1) j = 1;
    y = limit16(earlier.at(j));
  }
}

void StepRamp(const GeneratorState& st, double& A, int32_t i, int32_t count, double target) {
  const int32_t kind = st.RampKind;
  // Any other kind leaves the amplitude as it is and never reaches the RampFrac lookup.
  if (kind != RampRiseFall && kind != RampFallRise) return;
  const float f = st.RampFrac[kind];
  const double turn = static_cast<double>(f) * count;
  const double rest = (1.0 - f) * count;
  if (kind == RampRiseFall) {
    if (i <= turn) {
      // A fraction near 0 sets the end level at once, because turn would be 0 or tiny as a
      // divisor. Otherwise, with 0.14 and 1000 values, A grows by target / 140 up to i = 140, then
      // falls by target / 860 each time.
      A = f < 0.001f ? target : A + target / turn;
      A = std::min(A, 32767.0);
    } else {
      A = std::max(A - target / rest, 0.0);
    }
  } else {
    if (i <= turn) {
      // This branch expects A to start at target, as both passes arrange; it falls to about zero
      // at the turn and climbs back.
      A = f < 0.001f ? 0.0 : A - target / turn;
      A = std::max(A, -32768.0);
    } else {
      A = std::min(A + target / rest, 32767.0);
    }
  }
}

WaveDrawing DrawPass(const GeneratorState& st, int W, int H, float Amplitude, float Frequency, UniformRandom& rnd) {
  WaveDrawing d;
  d.W = std::max(W, 0);
  d.H = std::max(H, 0);
  // The extra entry makes index W valid, the upper bound of the view below. The zero fill is what
  // a read ahead of the current column returns.
  d.DisplayValues.assign(d.W + 1, 0.f);
  d.lines.reserve(d.W);
  FormulaContext ctx{Frequency * TwoPiValue, st.SampleRate / static_cast<double>(Frequency), st.AbsoluteOn, &rnd};
  d.halfH = static_cast<float>(d.H / 2.0);
  // Full amplitude maps to half the height: 32767 on a surface 200 high gives T = 100, equal to
  // halfH.
  double T = Amplitude * 0.5 * (d.H / 32767.0);
  if (static_cast<float>(T) > d.halfH) T = d.halfH;
  double A = st.RampKind == RampRiseFall ? 0.0 : T;
  // Leaves before the division by W; the drawing then has no lines.
  if (d.W == 0) return d;
  // The width covers Omega radians, the phase that one second of sound runs through, whatever the
  // sound's duration.
  const float step = static_cast<float>(ctx.Omega / d.W);
  const EarlierValues earlier{d.DisplayValues.data(), nullptr, 0, d.W};
  for (int i = 0; i < d.W; ++i) {
    const float x = static_cast<float>(static_cast<double>(step) * i);
    float y = static_cast<float>(FormulaValue(st.FormulaIndex, A, x, i, 1, ctx));
    if (st.EchoOn) ApplyEcho(st, y, i, d.W, earlier);
    if (st.RepeatOn) ApplyRepeat(st, y, i, d.W, earlier);
    d.DisplayValues[i] = y;
    if (st.RampKind != RampNone) StepRamp(st, A, i, d.W, T);
    const float yEnd = std::min(d.halfH + y, static_cast<float>(d.H));
    // Only the column is mirrored; DisplayValues stays in computing order, as echo and repeat
    // need.
    d.lines.push_back({st.ReverseOn ? d.W - 1 - i : i, yEnd});
  }
  return d;
}

int32_t soundSampleCount(float Duration, int32_t SampleRate) {
  const double n = roundEven(static_cast<double>(Duration) * SampleRate);
  // Written as a negation so that NaN also ends here. At least one sample means callers can divide
  // by the count; 2 s at 44100 gives 88200.
  if (!(n >= 1)) return 1;
  return n > 2.0e9 ? 2000000000 : static_cast<int32_t>(n);
}

namespace {

// Formula 1 with nothing shaping it. The phase still advances by repeated addition and the sine
// is libm's (so every sample equals the general path's); the scaling, rounding and clipping then
// run over the block in a loop without calls or branches, which the compiler vectorises.
constexpr int32_t kSineBlock = 1024;

// t is carried from block to block by reference, so blocks must be run in order. n may not exceed
// kSineBlock, the size of v.
void plainSineBlock(double A, double omega, double& t, double dt, int16_t* out, int32_t n) {
  double v[kSineBlock];
  for (int32_t i = 0; i < n; ++i) {
    v[i] = t;
    t = t + dt;
  }
  for (int32_t i = 0; i < n; ++i) v[i] = std::sin(omega * v[i]);
  for (int32_t i = 0; i < n; ++i) {
    // |y| <= 4 * 32767: rounded in the current mode like nearbyint (halves to even) by the
    // magic-number sum, exact below 2^22; clipping the rounded value equals rounding the clipped.
    const float y = static_cast<float>(v[i] * A * 4);
    // Near 12582912 neighbouring floats are 1 apart, so the addition itself rounds: 2.5 gives
    // 12582914, then 2. Compiler options that let float sums be regrouped would cancel the two
    // constants and lose the rounding.
    const int32_t r = static_cast<int32_t>((y + 12582912.f) - 12582912.f);
    out[i] = static_cast<int16_t>(std::clamp(r, -32768, 32767));
  }
}

}  // namespace

void RenderSamples(const GeneratorState& st, float Amplitude, float Frequency, float Duration, UniformRandom& rnd,
                   int16_t* out) {
  FormulaContext ctx{Frequency * TwoPiValue, st.SampleRate / static_cast<double>(Frequency), st.AbsoluteOn, &rnd};
  const int32_t N = soundSampleCount(Duration, st.SampleRate);
  const double T = std::min(static_cast<double>(Amplitude), 32767.0);
  double A = st.RampKind == RampRiseFall ? 0.0 : T;
  // Dividing by the rounded count, not using 1 / SampleRate, makes the N steps span the duration.
  const double dt = static_cast<double>(Duration) / N;
  double t = 0;
  // A new shaping setting must be added to this condition or it would be skipped here. Stagger
  // needs no test because it acts inside ApplyEcho, and reversal is applied after both branches.
  if (st.FormulaIndex == 1 && !st.EchoOn && !st.RepeatOn && st.RampKind == RampNone && !st.AbsoluteOn) {
    for (int32_t k = 0; k < N; k += kSineBlock)
      plainSineBlock(A, ctx.Omega, t, dt, out + k, std::min(kSineBlock, N - k));
  } else {
    // Echo, stagger and repeat read what is already rendered; element 0 of `samples` is unused.
    EarlierValues earlier{nullptr, out - 1, 1, N};
    for (int32_t k = 1; k <= N; ++k) {
      // `out` may hold uninitialised memory, so index k and above must read as 0 until written.
      earlier.written = k;
      float v = limit16(static_cast<float>(FormulaValue(st.FormulaIndex, A, ctx.Omega * t, k, 4, ctx)));
      if (st.EchoOn) ApplyEcho(st, v, k, N, earlier);
      if (st.RepeatOn) ApplyRepeat(st, v, k, N, earlier);
      // k - 1 makes the ramp count from 0, as in DrawPass.
      if (st.RampKind != RampNone) StepRamp(st, A, k - 1, N, T);
      out[k - 1] = static_cast<int16_t>(roundToInt(limit16(v)));
      t = t + dt;
    }
  }
  if (st.ReverseOn) std::reverse(out, out + N);
}

SoundBuffers SoundPass(const GeneratorState& st, float Amplitude, float Frequency, float Duration, UniformRandom& rnd) {
  SoundBuffers b;
  b.NumSamples = soundSampleCount(Duration, st.SampleRate);
  // The extra element lets sample k sit at index k; RenderSamples gets the address of element 1.
  b.Samples16.resize(static_cast<size_t>(b.NumSamples) + 1);
  RenderSamples(st, Amplitude, Frequency, Duration, rnd, b.Samples16.data() + 1);
  if (st.BitsIndex == 0) {
    b.Samples8.resize(b.Samples16.size());
    for (int32_t k = 1; k <= b.NumSamples; ++k) b.Samples8[k] = eightBit(b.Samples16[k]);
  }
  return b;
}

void ReverseSamples(SoundBuffers& s, int16_t bitsIndex) {
  // Element 0 stays in place. For index 0, Samples8 must already be filled, since begin() + 1 is
  // not valid on an empty vector.
  if (bitsIndex == 0)
    std::reverse(s.Samples8.begin() + 1, s.Samples8.end());
  else
    std::reverse(s.Samples16.begin() + 1, s.Samples16.end());
}

}  // namespace morquel
