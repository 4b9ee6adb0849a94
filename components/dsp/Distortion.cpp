/*
 * Shapes sound in place with two effects: a filtered tanh drive worked in blocks, and a periodic
 * gain stepped frame by frame. Both take their working values from prepare(), which puts defaults
 * in place of settings that are not finite, so it has to run before process().
 */
#include "components/dsp/Distortion.h"

#include "components/dsp/Gain.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {
constexpr int64_t kBlock = 1024;
double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void Distortion::prepare(int sampleRate, int channels) {
  channels_ = std::max(channels, 0);
  FilterShape lp;
  lp.kind = FilterKind::LowPass;
  lp.frequencyHz = finite(s_.lowpassHz, 8000);
  pre_.setShape(lp);
  pre_.prepare(sampleRate, channels_);
  drive_ = float(dbToLinear(std::clamp(finite(s_.driveDb, 24), -60.0, 60.0)));
  out_ = float(dbToLinear(std::clamp(finite(s_.outputDb, -6), -60.0, 0.0)));
  mix_ = float(std::clamp(finite(s_.mix, 1), 0.0, 1.0));
  dry_.assign(size_t(kBlock * channels_), 0.f);
}

void Distortion::process(float* x, int64_t frames) {
  // Dividing by tanh(drive_) brings a filtered sample of 1 back to 1 at any drive. The -60 dB
  // floor in prepare() keeps the divisor above zero.
  const float norm = 1 / std::tanh(drive_);
  for (int64_t done = 0; done < frames; done += kBlock) {
    int64_t n = std::min(kBlock, frames - done);
    float* p = x + done * channels_;
    // The dry copy must be taken before the filter overwrites the block.
    std::copy(p, p + n * channels_, dry_.begin());
    pre_.process(p, n);
    for (int64_t i = 0; i < n * channels_; ++i) {
      float wet = std::tanh(drive_ * p[i]) * norm * out_;
      p[i] = saturate((1 - mix_) * dry_[size_t(i)] + mix_ * wet);
    }
  }
}

void Gargle::prepare(int sampleRate, int channels) {
  channels_ = std::max(channels, 0);
  // Cycles per frame: 20 Hz at 48000 gives 1/2400. The limit of a quarter cycle means one
  // subtraction is enough to wrap the phase.
  step_ = sampleRate > 0 ? std::clamp(finite(rateHz_, 20), 0.0, sampleRate / 4.0) / sampleRate : 0;
  phase_ = 0;
}

void Gargle::process(float* x, int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) {
    float g = square_ ? (phase_ < 0.5 ? 1.f : 0.f) : float(phase_ < 0.5 ? 2 * phase_ : 2 - 2 * phase_);
    for (int c = 0; c < channels_; ++c) x[i * channels_ + c] *= g;
    phase_ += step_;
    if (phase_ >= 1) phase_ -= 1;
  }
}

}  // namespace dsp
