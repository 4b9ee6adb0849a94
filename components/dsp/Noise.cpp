/*
 * Mixes random noise into interleaved samples in place with one draw per sample, so prepare() must
 * supply the channel count first.
 */
#include "components/dsp/Noise.h"

#include "components/dsp/Gain.h"

#include <cmath>

namespace dsp {

// Levels above 0 dB are held at 0; a non-finite one gives RMS 0.
AddNoise::AddNoise(double levelDb, NoiseKind kind, uint32_t seed)
    : rms_(std::isfinite(levelDb) ? dbToLinear(std::min(levelDb, 0.0)) : 0), kind_(kind), rng_(seed) {}

void AddNoise::process(float* x, int64_t frames) {
  const int64_t n = frames * channels_;
  if (kind_ == NoiseKind::White) {
    const float a = float(rms_ * std::sqrt(3.0));  // uniform on [-a, a] has RMS a / sqrt(3)
    for (int64_t i = 0; i < n; ++i) x[i] = saturate(x[i] + a * uniform_(rng_));
  } else {
    const float s = float(rms_);
    for (int64_t i = 0; i < n; ++i) x[i] = saturate(x[i] + s * normal_(rng_));
  }
}

}  // namespace dsp
