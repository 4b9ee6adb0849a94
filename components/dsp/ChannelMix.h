#pragma once
// Stereo cross-mix from four gains in percent: left' = LL% of left + RL% of right,
// right' = LR% of left + RR% of right (LL 100, LR 0, RL 0, RR 100 leaves the sound as it is).
// A mono sound takes LL + RL as its gain. Saturates.
#include "components/dsp/Processor.h"

namespace dsp {

class ChannelMix final : public Processor {
public:
  ChannelMix(double ll, double lr, double rl, double rr);
  void prepare(int, int channels) override { channels_ = channels; }
  void process(float* interleaved, int64_t frames) override;
  void reset() override {}

private:
  float ll_, lr_, rl_, rr_;
  int channels_ = 0;
};

}  // namespace dsp
