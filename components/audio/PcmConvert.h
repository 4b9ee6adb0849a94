#pragma once
// Float <-> 16-bit PCM, the one rounding rule the store and the writers share.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace audio {

// Rounds half away from zero; NaN becomes -32768.
inline int16_t toPcm16(float v) {
  float s = v * 32768.0f;
  s = s > -32768.0f ? s : -32768.0f;
  s = s < 32767.0f ? s : 32767.0f;
  return int16_t(int32_t(s + (s >= 0.0f ? 0.5f : -0.5f)));
}

inline float fromPcm16(int16_t v) { return float(v) * (1.0f / 32768.0f); }

// The same rule eight samples at a time. The compiler keeps the scalar form above one
// conversion per sample (its clamps are branches to it), so the lanes are spelled out: every
// step is the same IEEE operation in the same order, so the results are identical.
inline void toPcm16(const float* in, int16_t* out, int64_t n) {
  int64_t i = 0;
#if defined(__SSE2__)
  const __m128 scale = _mm_set1_ps(32768.0f), lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
  const __m128 zero = _mm_setzero_ps(), half = _mm_set1_ps(0.5f), minusHalf = _mm_set1_ps(-0.5f);
  auto four = [&](const float* p) {
    __m128 s = _mm_mul_ps(_mm_loadu_ps(p), scale);
    s = _mm_max_ps(s, lo);  // max(a, b) is a > b ? a : b, so NaN gives -32768 as above
    s = _mm_min_ps(s, hi);  // min(a, b) is a < b ? a : b
    const __m128 up = _mm_cmpge_ps(s, zero);
    const __m128 h = _mm_or_ps(_mm_and_ps(up, half), _mm_andnot_ps(up, minusHalf));
    return _mm_cvttps_epi32(_mm_add_ps(s, h));
  };
  for (; i + 8 <= n; i += 8)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(four(in + i), four(in + i + 4)));
  if (i < n) {  // the last few through the same lanes
    float tail[8] = {};
    int16_t done[8];
    for (int64_t k = i; k < n; ++k) tail[k - i] = in[k];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(done), _mm_packs_epi32(four(tail), four(tail + 4)));
    for (int64_t k = i; k < n; ++k) out[k] = done[k - i];
  }
#else
  for (; i < n; ++i) out[i] = toPcm16(in[i]);
#endif
}

inline void fromPcm16(const int16_t* in, float* out, int64_t n) {
  for (int64_t i = 0; i < n; ++i) out[i] = fromPcm16(in[i]);
}

}  // namespace audio
