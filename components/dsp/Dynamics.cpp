/*
 * Smooths the mean square over all channels and turns it into one gain for the whole frame. Level,
 * gain and countdown carry over between process() calls, so the block size does not change the
 * result; prepare() derives the smoothing coefficient and clears that state through reset().
 */
#include "components/dsp/Dynamics.h"

#include "components/dsp/Gain.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {
constexpr double kFloorDb = -100;
constexpr int kGainEvery = 16;  // frames between two gain computations (the log is the cost)
double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

Dynamics::Dynamics(Mode mode, double thresholdDb, double ratePercent, double rmsMs)
    : mode_(mode),
      threshold_(std::clamp(finite(thresholdDb, -40), -120.0, 0.0)),
      rate_(std::clamp(finite(ratePercent, 50), 0.0, 100.0) / 100),
      rmsMs_(std::clamp(finite(rmsMs, 100), 0.1, 10000.0)) {}

double Dynamics::gainDbAt(double levelDb) const {
  // With threshold -40 and rate 0.5, a level of -20 gives -10 dB.
  if (mode_ == Mode::Compress) return levelDb > threshold_ ? -(levelDb - threshold_) * rate_ : 0;
  if (levelDb >= threshold_) return 0;
  // The cap keeps the divisor above zero. At rate 0.5 the factor is 2, so a level 10 dB below the
  // threshold drops 10 dB further.
  double factor = 1 / (1 - std::min(rate_, 0.999));
  return std::max(-(threshold_ - levelDb) * (factor - 1), kFloorDb);
}

void Dynamics::prepare(int sampleRate, int channels) {
  channels_ = std::max(channels, 0);
  coeff_ = sampleRate > 0 ? 1 - std::exp(-1000.0 / (rmsMs_ * sampleRate)) : 1;
  reset();
}

void Dynamics::reset() {
  meanSquare_ = 0;
  gain_ = 1;
  counter_ = 0;
}

void Dynamics::process(float* x, int64_t frames) {
  const double inv = channels_ > 0 ? 1.0 / channels_ : 0;
  for (int64_t i = 0; i < frames; ++i) {
    float* f = x + i * channels_;
    double sum = 0;
    for (int c = 0; c < channels_; ++c) sum += double(f[c]) * f[c];
    meanSquare_ += coeff_ * (sum * inv - meanSquare_);
    // Starting from 0, this computes a gain on the first frame after a reset and then on every
    // 16th.
    if (counter_-- <= 0) {
      counter_ = kGainEvery - 1;
      // The floor keeps silence away from the logarithm of zero.
      double levelDb = meanSquare_ > 1e-20 ? 10 * std::log10(meanSquare_) : -200;
      gain_ = dbToLinear(gainDbAt(levelDb));
    }
    const float g = float(gain_);
    for (int c = 0; c < channels_; ++c) f[c] = saturate(f[c] * g);
  }
}

}  // namespace dsp
