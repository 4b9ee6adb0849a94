#pragma once
// The two sample routines of the custom-DSP examples, shared by the batch programs' own callbacks
// and by our DSP library, so that the internal and external DSPs give the same frames.
// Both work on interleaved stereo float frames in place, in 32-bit float arithmetic.
#include <cstdint>

namespace dsp {

// A cross-fed echo: each channel comes back 1200 frames later at half its level in the other
// channel, and keeps coming back at half the previous pass. The memory carries over from one
// block (and one application) to the next.
class CrossEcho {
public:
  static constexpr int kFrames = 1200;
  void process(float* stereo, int64_t frames);

private:
  float left_[kFrames + 1] = {};
  float right_[kFrames + 1] = {};
  int32_t pos_ = 0;
};

// Balance -100..100: below 0 the right channel is scaled by (100 + b) / 100, above 0 the left by
// (100 - b) / 100; 0 leaves the frames alone.
void balanceStereo(float* stereo, int64_t frames, int16_t balancePercent);

}  // namespace dsp
