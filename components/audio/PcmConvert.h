#pragma once
// Float <-> 16-bit PCM, the one rounding rule the store and the writers share.
#include <cstdint>

namespace audio {

// Rounds half away from zero; NaN becomes -32768. Written so the compiler vectorises the loops.
inline int16_t toPcm16(float v) {
  float s = v * 32768.0f;
  s = s > -32768.0f ? s : -32768.0f;
  s = s < 32767.0f ? s : 32767.0f;
  return int16_t(int32_t(s + (s >= 0.0f ? 0.5f : -0.5f)));
}

inline float fromPcm16(int16_t v) { return float(v) * (1.0f / 32768.0f); }

inline void toPcm16(const float* in, int16_t* out, int64_t n) {
  for (int64_t i = 0; i < n; ++i) out[i] = toPcm16(in[i]);
}

inline void fromPcm16(const int16_t* in, float* out, int64_t n) {
  for (int64_t i = 0; i < n; ++i) out[i] = fromPcm16(in[i]);
}

}  // namespace audio
