#pragma once
// Feedback delay: each channel hears itself delayed, the delayed sound fed back so that the echo
// repeats and dies away. out = dry + level * echo, saturated.
#include "components/dsp/DelayLine.h"
#include "components/dsp/Processor.h"

namespace dsp {

struct EchoSettings {
  double leftDelayMs = 500;
  double rightDelayMs = 500;  // channels after the first two take the left delay
  double level = 0.5;         // echo level in the output, 0..1
  double feedback = 0.5;      // share of the echo fed back, 0..0.99
};

class Echo final : public Processor {
public:
  Echo() = default;
  explicit Echo(const EchoSettings& s) : s_(s) {}
  // The delay window's numbers: delay 10..900 ms, mix depth 1..99 % (the echo's level),
  // feedback gain 1..99 % (how much of each echo comes back).
  static EchoSettings fromDelayDialog(double delayMs, double mixDepthPercent, double feedbackPercent);

  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override { line_.clear(); }

private:
  EchoSettings s_;
  DelayLine line_;
  int channels_ = 0;
  int64_t delay_[2] = {1, 1};
  float level_ = 0.5f, feedback_ = 0.5f;
};

}  // namespace dsp
