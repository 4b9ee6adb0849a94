#include "components/dsp/Gain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dsp {

namespace {

#if defined(__SSE2__)
// saturate() on four lanes, made of the same comparisons (so also where the process treats
// denormals as zero) and bitwise selects: above 1 gives 1, below -1 gives -1, NaN gives +0,
// anything else its own bits.
inline __m128 saturate4(__m128 v) {
  const __m128 one = _mm_set1_ps(1.f), minusOne = _mm_set1_ps(-1.f);
  const __m128 above = _mm_cmpgt_ps(v, one), below = _mm_cmplt_ps(v, minusOne);
  const __m128 keep = _mm_andnot_ps(_mm_or_ps(above, below), _mm_cmpord_ps(v, v));
  return _mm_or_ps(_mm_and_ps(v, keep), _mm_or_ps(_mm_and_ps(above, one), _mm_and_ps(below, minusOne)));
}
#endif

// x[i] = saturate(x[i] * g).
void scaleSaturate(float* x, int64_t samples, float g) {
  int64_t i = 0;
#if defined(__SSE2__)
  const __m128 f = _mm_set1_ps(g);
  for (; i + 4 <= samples; i += 4) _mm_storeu_ps(x + i, saturate4(_mm_mul_ps(_mm_loadu_ps(x + i), f)));
#endif
  for (; i < samples; ++i) x[i] = saturate(x[i] * g);
}

// x[i] = saturate(x[i] * g[i]).
void scaleSaturate(float* x, int64_t samples, const float* g) {
  int64_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= samples; i += 4)
    _mm_storeu_ps(x + i, saturate4(_mm_mul_ps(_mm_loadu_ps(x + i), _mm_loadu_ps(g + i))));
#endif
  for (; i < samples; ++i) x[i] = saturate(x[i] * g[i]);
}

}  // namespace

void saturate(float* x, int64_t samples) {
  int64_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= samples; i += 4) _mm_storeu_ps(x + i, saturate4(_mm_loadu_ps(x + i)));
#endif
  for (; i < samples; ++i) x[i] = saturate(x[i]);
}

double dbToLinear(double db) { return std::pow(10.0, db / 20); }

double linearToDb(double linear) {
  return linear > 0 ? 20 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

void Amplify::setPercent(double percent) {
  factor_ = std::isfinite(percent) ? std::max(percent, 0.0) / 100 : 1;
}

void Amplify::process(float* x, int64_t frames) {
  scaleSaturate(x, frames * channels_, float(factor_));
}

Fade::Fade(double startPercent, double endPercent, int64_t totalFrames)
    : start_(std::isfinite(startPercent) ? startPercent / 100 : 1),
      end_(std::isfinite(endPercent) ? endPercent / 100 : 1),
      total_(std::max<int64_t>(totalFrames, 1)) {}

void Fade::process(float* x, int64_t frames) {
  // The last frame reaches the end level exactly; a one-frame fade takes the start level.
  const double span = total_ > 1 ? double(total_ - 1) : 1;
  // The gains of a run of frames first (a loop the compiler vectorises: frame numbers stay
  // exact in a double), then the samples.
  if (channels_ <= 0) {
    done_ += frames;
    return;
  }
  constexpr int kRun = 1024;
  float gains[kRun], perSample[kRun];
  const int ch = channels_, run = std::max(kRun / ch, 1);
  while (frames > 0) {
    const int n = int(std::min<int64_t>(frames, run));
    const double base = double(done_);
    for (int i = 0; i < n; ++i) {
      const double t = std::min((base + double(i)) / span, 1.0);
      gains[i] = float(start_ + (end_ - start_) * t);
    }
    if (ch == 1) {
      scaleSaturate(x, n, gains);
    } else if (n * ch <= kRun) {
      for (int i = 0; i < n; ++i) std::fill_n(perSample + i * ch, ch, gains[i]);
      scaleSaturate(x, int64_t(n) * ch, perSample);
    } else {
      scaleSaturate(x, ch, gains[0]);  // more channels than a run holds: one frame at a time
    }
    x += int64_t(n) * ch;
    frames -= n;
    done_ += n;
  }
}

GainEnvelope::GainEnvelope(std::vector<Point> points, int64_t totalFrames)
    : points_(std::move(points)), total_(std::max<int64_t>(totalFrames, 1)) {
  std::stable_sort(points_.begin(), points_.end(),
                   [](const Point& a, const Point& b) { return a.position < b.position; });
}

double GainEnvelope::gainAt(double t) const {
  if (points_.empty()) return 1;
  if (t <= points_.front().position) return points_.front().gain;
  for (size_t k = 1; k < points_.size(); ++k) {
    const Point &a = points_[k - 1], &b = points_[k];
    if (t <= b.position)
      return b.position > a.position ? a.gain + (b.gain - a.gain) * (t - a.position) / (b.position - a.position)
                                     : b.gain;
  }
  return points_.back().gain;
}

void GainEnvelope::process(float* x, int64_t frames) {
  // As Fade: the last frame sits exactly at position 1.
  const double span = total_ > 1 ? double(total_ - 1) : 1;
  for (int64_t i = 0; i < frames; ++i, ++done_) {
    const float g = float(gainAt(std::min(double(done_) / span, 1.0)));
    for (int c = 0; c < channels_; ++c) {
      float& v = x[i * channels_ + c];
      v = saturate(v * g);
    }
  }
}

void Invert::process(float* x, int64_t frames) {
  const int64_t n = frames * channels_;
  for (int64_t i = 0; i < n; ++i) x[i] = -x[i];
}

void Silence::process(float* x, int64_t frames) { std::fill(x, x + frames * channels_, 0.f); }

double normalizeFactor(double peak, double percent) {
  if (!(peak > 0) || !std::isfinite(percent)) return 1;
  return std::max(percent, 0.0) / 100 / peak;
}

double peakOf(const float* x, int64_t frames, int channels, int channel) {
  double p = 0;
#if defined(__SSE2__)
  // Four lanes at a time where lane k always holds channel k % channels; maxps with the new
  // value first skips a NaN as std::max(p, NaN) does. (Where denormals count as zero, a lane
  // may keep 0 for one, which the double of it would have been all the same.)
  if (channels > 0 && 4 % channels == 0 && channel < channels) {
    const int64_t n = frames * channels, whole = n / 4 * 4;
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128 m = _mm_setzero_ps();
    for (int64_t i = 0; i < whole; i += 4) m = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(x + i), absMask), m);
    float lanes[4];
    _mm_storeu_ps(lanes, m);
    for (int k = 0; k < 4; ++k)
      if (channel < 0 || k % channels == channel) p = std::max(p, double(lanes[k]));
    for (int64_t i = whole; i < n; ++i)
      if (channel < 0 || int(i % channels) == channel) p = std::max(p, double(std::abs(x[i])));
    return p;
  }
#endif
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      if (channel < 0 || c == channel) p = std::max(p, double(std::abs(x[i * channels + c])));
  return p;
}

}  // namespace dsp
