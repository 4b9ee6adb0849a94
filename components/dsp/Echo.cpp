#include "components/dsp/Echo.h"

#include "components/dsp/Gain.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

EchoSettings Echo::fromDelayDialog(double delayMs, double mixDepthPercent, double feedbackPercent) {
  EchoSettings s;
  s.leftDelayMs = s.rightDelayMs = finiteOr(delayMs, 300);
  s.level = finiteOr(mixDepthPercent, 85) / 100;
  s.feedback = finiteOr(feedbackPercent, 10) / 100;
  return s;
}

void Echo::prepare(int sampleRate, int channels) {
  channels_ = std::max(channels, 0);
  auto frames = [&](double ms) {
    return std::max<int64_t>(1, std::llround(std::clamp(ms, 0.0, 10000.0) * sampleRate / 1000));
  };
  delay_[0] = frames(s_.leftDelayMs);
  delay_[1] = frames(s_.rightDelayMs);
  level_ = float(std::clamp(s_.level, 0.0, 1.0));
  feedback_ = float(std::clamp(s_.feedback, 0.0, 0.99));
  line_.allocate(channels_, std::max(delay_[0], delay_[1]));
}

void Echo::process(float* x, int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) {
    float* f = x + i * channels_;
    for (int c = 0; c < channels_; ++c) {
      float echo = line_.read(c, delay_[c == 1 ? 1 : 0]);
      line_.write(c, f[c] + feedback_ * echo);
      f[c] = saturate(f[c] + level_ * echo);
    }
    line_.advance();
  }
}

}  // namespace dsp
