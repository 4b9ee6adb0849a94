/*
 * Sizes and clears a ring whose power-of-two length lets positions wrap with a mask.
 */
#include "components/dsp/DelayLine.h"

#include <algorithm>
#include <cmath>

namespace dsp {

void DelayLine::allocate(int channels, int64_t maxDelayFrames) {
  // The spare frames cover a fractional read's second point; 1200 frames give a ring of 2048.
  uint64_t size = 1;
  while (size < uint64_t(std::max<int64_t>(maxDelayFrames, 1)) + 3) size <<= 1;
  channels_ = std::max(channels, 0);
  mask_ = size - 1;
  longest_ = double(mask_ - 1);
  buf_.assign(size * uint64_t(channels_), 0.f);
  pos_ = 0;
}

void DelayLine::clear() { std::fill(buf_.begin(), buf_.end(), 0.f); }

}  // namespace dsp
