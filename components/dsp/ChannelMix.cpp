/*
 * Mixes interleaved frames in place with gains the constructor turned from percent into fractions.
 * Until prepare() sets a channel count, process() changes nothing.
 */
#include "components/dsp/ChannelMix.h"

#include "components/dsp/Gain.h"

#include <cmath>

namespace dsp {

namespace {
float part(double percent) { return std::isfinite(percent) ? float(percent / 100) : 0.f; }
}  // namespace

ChannelMix::ChannelMix(double ll, double lr, double rl, double rr)
    : ll_(part(ll)), lr_(part(lr)), rl_(part(rl)), rr_(part(rr)) {}

void ChannelMix::process(float* x, int64_t frames) {
  if (channels_ == 1) {
    for (int64_t i = 0; i < frames; ++i) x[i] = saturate(x[i] * (ll_ + rl_));
    return;
  }
  if (channels_ < 2) return;
  for (int64_t i = 0; i < frames; ++i) {
    float* f = x + i * channels_;
    // Both inputs are copied first, because f[0] is overwritten before the right output is
    // computed.
    float l = f[0], r = f[1];
    f[0] = saturate(ll_ * l + rl_ * r);
    f[1] = saturate(lr_ * l + rr_ * r);
  }
}

}  // namespace dsp
