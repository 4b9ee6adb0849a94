/*
 * Turns filter shapes into coefficients and runs them in place over interleaved samples.
 * Biquad::prepare must come before process, as it sizes the state and designs for the rate;
 * process then passes the channels in pairs to runBiquad, which is a cascade of one. runBiquads
 * cuts a cascade into groups of up to four, runGroup picks the matching template and runStages
 * does the arithmetic, carrying z1 and z2 of each channel from block to block.
 */
#include "components/dsp/Biquad.h"

#include <algorithm>
#include <cmath>
#include <complex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dsp {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The lower limit keeps alpha, which divides by Q, finite.
double clampedQ(double q) { return std::clamp(std::isfinite(q) ? q : 0.7071, 0.01, 100.0); }

BiquadCoefficients normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

struct Angle {
  double w0, cosw, sinw;
};

// At 48000 Hz a request for 30000 is held at 23520, so w0 stays below pi and sinw above zero; peak
// divides by sinw.
Angle angleOf(double hz, int rate) {
  double f = std::clamp(hz, 1.0, highestCorner(rate));
  double w0 = 2 * kPi * f / rate;
  return {w0, std::cos(w0), std::sin(w0)};
}

BiquadCoefficients passOrBand(const FilterShape& s, const Angle& a) {
  double alpha = a.sinw / (2 * clampedQ(s.q));
  double c = a.cosw;
  switch (s.kind) {
    case FilterKind::LowPass:
      // The b terms and the a terms both sum to 2 - 2c, so the gain at zero frequency is exactly
      // 1.
      return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    case FilterKind::HighPass:
      return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    case FilterKind::BandPass:  // 0 dB at the centre
      return normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
    default:  // Notch
      return normalised(1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha);
  }
}

BiquadCoefficients shelf(const FilterShape& s, const Angle& a) {
  // Divides by 40, not 20, because A is the square root of the linear gain: +12 dB gives A =
  // 1.995, and the shelf settles at A * A = 3.98.
  double A = std::pow(10.0, s.gainDb / 40);
  double slope = std::clamp(std::isfinite(s.slope) ? s.slope : 1.0, 0.01, 1.0);
  // At slope 1 the part that depends on the gain vanishes and alpha equals that of a pass filter
  // with Q 0.7071.
  double alpha = a.sinw / 2 * std::sqrt(std::max(1e-9, (A + 1 / A) * (1 / slope - 1) + 2));
  double c = a.cosw, r = 2 * std::sqrt(A) * alpha;
  if (s.kind == FilterKind::LowShelf)
    return normalised(A * ((A + 1) - (A - 1) * c + r), 2 * A * ((A - 1) - (A + 1) * c),
                      A * ((A + 1) - (A - 1) * c - r), (A + 1) + (A - 1) * c + r,
                      -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - r);
  // The low shelf with the sign of c turned and b1 and a1 negated, which mirrors the curve in
  // frequency.
  return normalised(A * ((A + 1) + (A - 1) * c + r), -2 * A * ((A - 1) + (A + 1) * c),
                    A * ((A + 1) + (A - 1) * c - r), (A + 1) - (A - 1) * c + r,
                    2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - r);
}

BiquadCoefficients peak(const FilterShape& s, const Angle& a) {
  double A = std::pow(10.0, s.gainDb / 40);
  double bw = std::clamp(std::isfinite(s.bandwidthOctaves) ? s.bandwidthOctaves : 1.0, 0.01, 8.0);
  // Converts octaves to alpha; the factor w0 / sinw makes up for the squeezing of the frequency
  // scale towards half the sample rate.
  double alpha = a.sinw * std::sinh(std::log(2.0) / 2 * bw * a.w0 / a.sinw);
  double c = a.cosw;
  // At 0 dB A is 1 and numerator and denominator are equal, so the sound passes unchanged.
  return normalised(1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A);
}

}  // namespace

double qFromSteep(double steep) {
  if (!std::isfinite(steep)) steep = 50;
  return 0.70710678 * std::pow(2.0, (std::clamp(steep, 1.0, 100.0) - 50) / 25);
}

double frequencyFromRatio(double ratio, int sampleRate) {
  // The negated comparison also catches NaN. The 0 returned makes designBiquad give a filter that
  // changes nothing.
  if (!(ratio > 0) || !std::isfinite(ratio)) return 0;
  return sampleRate / ratio;
}

double highestCorner(int sampleRate) { return 0.49 * sampleRate; }

BiquadCoefficients designBiquad(const FilterShape& shape, int sampleRate) {
  // The default coefficients (b0 = 1, the rest 0) pass the sound through, so unusable input never
  // produces NaN samples here.
  if (sampleRate <= 0 || !(shape.frequencyHz > 0) || !std::isfinite(shape.gainDb)) return {};
  Angle a = angleOf(shape.frequencyHz, sampleRate);
  switch (shape.kind) {
    case FilterKind::LowShelf:
    case FilterKind::HighShelf:
      return shelf(shape, a);
    case FilterKind::Peak:
      return peak(shape, a);
    default:
      return passOrBand(shape, a);
  }
}

double responseDb(const BiquadCoefficients& c, double hz, int sampleRate) {
  // Evaluates the transfer function on the unit circle, z1 being a delay of one sample at this
  // frequency. The floor of 1e-30 below reads as -600 dB instead of minus infinity.
  std::complex<double> z1 = std::polar(1.0, -2 * kPi * hz / sampleRate);
  std::complex<double> z2 = z1 * z1;
  std::complex<double> h = (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
  return 20 * std::log10(std::max(std::abs(h), 1e-30));
}

void Biquad::setShape(const FilterShape& shape) {
  shape_ = shape;
  // Keeps the state, so the running sound goes on without a restart; before prepare there is no
  // rate and the shape is only stored.
  if (rate_ > 0) c_ = designBiquad(shape_, rate_);
}

void Biquad::prepare(int sampleRate, int channels) {
  rate_ = sampleRate;
  channels_ = channels;
  // Also clears the state, so nothing of the earlier sound rings on.
  z_.assign(2 * size_t(std::max(channels, 0)), 0.0);
  c_ = designBiquad(shape_, rate_);
}

namespace {
// Keeps denormals from slowing the tail of a decay to a crawl.
double flushed(double z) { return std::abs(z) < 1e-25 ? 0 : z; }

// Calls step(j, frame) for filters j < K over frames [0, frames), filter j one frame behind
// filter j - 1: each filter sees every frame in order, after the filter before it.
template <int K, typename Step>
void skewed(int64_t frames, Step&& step) {
  // Too few frames for every filter to be busy at once, so the filters simply run one after the
  // other.
  if (frames < K) {
    for (int j = 0; j < K; ++j)
      for (int64_t i = 0; i < frames; ++i) step(j, i);
    return;
  }
  // Run-in: with K = 3 the steps (filter, frame) are (0,0), then (0,1) and (1,0); from the next
  // frame on all three filters have work.
  for (int64_t i = 0; i < K - 1; ++i)
    for (int j = 0; j <= i; ++j) step(j, i - j);
  for (int64_t i = K - 1; i < frames; ++i)
    for (int j = 0; j < K; ++j) step(j, i - j);
  // Run-out: filter 0 is done and the later ones catch up. With K = 3 and 5 frames the steps are
  // (1,4), (2,3) and then (2,4).
  for (int64_t i = frames; i < frames + K - 1; ++i)
    for (int j = int(i - frames) + 1; j < K; ++j) step(j, i - j);
}

// K filters in a row over one channel, or a pair of channels, in one pass: filter j works on
// frame i - j while filter 0 works on frame i, so the K recursions run side by side instead of
// one pass after the other. Each filter does the same arithmetic on the same frames in the same
// order as one pass of its own would, so the samples are the same.
template <int K, bool kPair>
void runStages(const BiquadCoefficients* const* stages, double* const* states, float* x, int64_t frames, int n,
               int first) {
#if defined(__SSE2__)
  if constexpr (kPair) {
    // Both channels in one register: the same operations lane by lane.
    __m128d b0[K], b1[K], b2[K], a1[K], a2[K], z1[K], z2[K];
    for (int j = 0; j < K; ++j) {
      b0[j] = _mm_set1_pd(stages[j]->b0), b1[j] = _mm_set1_pd(stages[j]->b1), b2[j] = _mm_set1_pd(stages[j]->b2);
      a1[j] = _mm_set1_pd(stages[j]->a1), a2[j] = _mm_set1_pd(stages[j]->a2);
      // _mm_set_pd takes the high lane first, so the low lane holds the first channel of the pair.
      z1[j] = _mm_set_pd(states[j][2], states[j][0]);
      z2[j] = _mm_set_pd(states[j][3], states[j][1]);
    }
    float* p = x + first;
    auto step = [&](int j, int64_t frame) {
      float* q = p + frame * n;
      // Loads just two floats; a full register would reach into other channels or past the end of
      // the block.
      const __m128d in = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q))));
      // The order matters: out needs the old z1, and the new z1 needs the old z2.
      const __m128d out = _mm_add_pd(_mm_mul_pd(b0[j], in), z1[j]);
      z1[j] = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(b1[j], in), _mm_mul_pd(a1[j], out)), z2[j]);
      z2[j] = _mm_sub_pd(_mm_mul_pd(b2[j], in), _mm_mul_pd(a2[j], out));
      // Stored as float before the next filter reads it, the same rounding as in separate passes.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(q), _mm_castps_si128(_mm_cvtpd_ps(out)));
    };
    skewed<K>(frames, step);
    for (int j = 0; j < K; ++j) {
      double lo[2], hi[2];
      _mm_storeu_pd(lo, z1[j]);
      _mm_storeu_pd(hi, z2[j]);
      // Flushed once a block, after the loop, not for each sample.
      states[j][0] = flushed(lo[0]), states[j][1] = flushed(hi[0]);
      states[j][2] = flushed(lo[1]), states[j][3] = flushed(hi[1]);
    }
    return;
  }
#endif
  // Serves single channels, and pairs as well where SSE2 is not available.
  constexpr int kLanes = kPair ? 2 : 1;
  double b0[K], b1[K], b2[K], a1[K], a2[K], z1[K][kLanes], z2[K][kLanes];
  for (int j = 0; j < K; ++j) {
    b0[j] = stages[j]->b0, b1[j] = stages[j]->b1, b2[j] = stages[j]->b2;
    a1[j] = stages[j]->a1, a2[j] = stages[j]->a2;
    for (int l = 0; l < kLanes; ++l) z1[j][l] = states[j][2 * l], z2[j][l] = states[j][2 * l + 1];
  }
  float* p = x + first;
  auto step = [&](int j, int64_t frame) {
    float* q = p + frame * n;
    for (int l = 0; l < kLanes; ++l) {
      double in = q[l];
      double out = b0[j] * in + z1[j][l];
      z1[j][l] = b1[j] * in - a1[j] * out + z2[j][l];
      z2[j][l] = b2[j] * in - a2[j] * out;
      q[l] = float(out);
    }
  };
  skewed<K>(frames, step);
  for (int j = 0; j < K; ++j)
    for (int l = 0; l < kLanes; ++l)
      states[j][2 * l] = flushed(z1[j][l]), states[j][2 * l + 1] = flushed(z2[j][l]);
}

// Turns the run-time count into a template argument. The count must be 1 to 4, as anything else
// would run four stages.
template <bool kPair>
void runGroup(const BiquadCoefficients* const* stages, double* const* states, int count, float* x, int64_t frames,
              int n, int first) {
  switch (count) {
    case 1: return runStages<1, kPair>(stages, states, x, frames, n, first);
    case 2: return runStages<2, kPair>(stages, states, x, frames, n, first);
    case 3: return runStages<3, kPair>(stages, states, x, frames, n, first);
    default: return runStages<4, kPair>(stages, states, x, frames, n, first);
  }
}

}  // namespace

void runBiquad(const BiquadCoefficients& c, double* z, float* x, int64_t frames, int n, int first, bool stereo) {
  const BiquadCoefficients* stages[1] = {&c};
  double* states[1] = {z};
  runBiquads(stages, states, 1, x, frames, n, first, stereo);
}

void runBiquads(const BiquadCoefficients* const* stages, double* const* states, int count, float* x,
                int64_t frames, int channels, int first, bool stereo) {
  // Ten filters run as 4, 4 and 2; each group finishes the block before the next starts, which
  // keeps the cascade order.
  for (int done = 0; done < count; done += 4) {
    const int m = std::min(4, count - done);
    if (stereo) runGroup<true>(stages + done, states + done, m, x, frames, channels, first);
    else runGroup<false>(stages + done, states + done, m, x, frames, channels, first);
  }
}

void Biquad::process(float* x, int64_t frames) {
  // Five channels go as 0 and 1, 2 and 3, then 4 alone, each with its two state values at 2 * ch.
  for (int ch = 0; ch < channels_;) {
    bool pair = ch + 1 < channels_;
    runBiquad(c_, z_.data() + 2 * ch, x, frames, channels_, ch, pair);
    ch += pair ? 2 : 1;
  }
}

void Biquad::reset() { std::fill(z_.begin(), z_.end(), 0.0); }

}  // namespace dsp
