/*
 * Runs a stereo echo through two rings that share one position, and scales one side of a block for
 * balance.
 */
#include "components/dsp/CustomDspSamples.h"

namespace dsp {

void CrossEcho::process(float* x, int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) {
    float& l = x[2 * i];
    float& r = x[2 * i + 1];
    // The slots still hold the values from kFrames frames ago, so both sums are taken before
    // either slot is overwritten.
    const float newLeft = l + right_[pos_] / 2;
    const float newRight = r + left_[pos_] / 2;
    left_[pos_] = newLeft;
    right_[pos_] = newRight;
    l = newLeft;
    r = newRight;
    if (++pos_ == kFrames) pos_ = 0;
  }
}

void balanceStereo(float* x, int64_t frames, int16_t b) {
  if (b == 0) return;
  const double factor = b < 0 ? 100.0 + b : 100.0 - b;
  const int side = b < 0 ? 1 : 0;
  for (int64_t i = 0; i < frames; ++i) x[2 * i + side] = float(x[2 * i + side] * factor / 100.0);
}

}  // namespace dsp
