#include "components/dsp/Gain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dsp {

void saturate(float* x, int64_t samples) {
  for (int64_t i = 0; i < samples; ++i) x[i] = saturate(x[i]);
}

double dbToLinear(double db) { return std::pow(10.0, db / 20); }

double linearToDb(double linear) {
  return linear > 0 ? 20 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

void Amplify::setPercent(double percent) {
  factor_ = std::isfinite(percent) ? std::max(percent, 0.0) / 100 : 1;
}

void Amplify::process(float* x, int64_t frames) {
  const float f = float(factor_);
  const int64_t n = frames * channels_;
  for (int64_t i = 0; i < n; ++i) x[i] = saturate(x[i] * f);
}

Fade::Fade(double startPercent, double endPercent, int64_t totalFrames)
    : start_(std::isfinite(startPercent) ? startPercent / 100 : 1),
      end_(std::isfinite(endPercent) ? endPercent / 100 : 1),
      total_(std::max<int64_t>(totalFrames, 1)) {}

void Fade::process(float* x, int64_t frames) {
  // The last frame reaches the end level exactly; a one-frame fade takes the start level.
  const double span = total_ > 1 ? double(total_ - 1) : 1;
  for (int64_t i = 0; i < frames; ++i, ++done_) {
    double t = std::min(double(done_) / span, 1.0);
    float g = float(start_ + (end_ - start_) * t);
    for (int c = 0; c < channels_; ++c) {
      float& v = x[i * channels_ + c];
      v = saturate(v * g);
    }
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
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      if (channel < 0 || c == channel) p = std::max(p, double(std::abs(x[i * channels + c])));
  return p;
}

}  // namespace dsp
