#pragma once
// Finding the quiet ends of a sound, for trimming silence.
#include <cstdint>

namespace dsp {

// Frames at the start (fromFront) or end whose samples all stay at or below `threshold`
// (linear, 0..1) on the channels of `channelMask` (bit c = channel c; 0 means all).
int64_t quietRun(const float* interleaved, int64_t frames, int channels, float threshold,
                 bool fromFront, uint32_t channelMask = 0);
// True when a frame has a sample above the threshold on a masked channel.
bool frameIsLoud(const float* frame, int channels, float threshold, uint32_t channelMask);

}  // namespace dsp
