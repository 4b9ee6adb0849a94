/*
 * Measures the silence at one end of a sound by scanning inwards until a frame is loud.
 */
#include "components/dsp/Quiet.h"

#include <cmath>

namespace dsp {

bool frameIsLoud(const float* f, int channels, float threshold, uint32_t mask) {
  // Testing c < 32 first avoids an undefined shift of the 32-bit mask.
  for (int c = 0; c < channels; ++c)
    if ((mask == 0 || (c < 32 && (mask >> c) & 1u)) && std::abs(f[c]) > threshold) return true;
  return false;
}

int64_t quietRun(const float* x, int64_t frames, int channels, float threshold, bool fromFront,
                 uint32_t mask) {
  for (int64_t k = 0; k < frames; ++k) {
    int64_t i = fromFront ? k : frames - 1 - k;
    if (frameIsLoud(x + i * channels, channels, threshold, mask)) return k;
  }
  return frames;
}

}  // namespace dsp
