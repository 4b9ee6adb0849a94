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
  const int ch = channels_;
  // Runs in which neither the frames written nor those read turn over the ring's end, one
  // channel at a time (the channels never meet); each frame reads what was written `delay`
  // frames before it, as frame by frame. Saturated in one pass at the end.
  for (int64_t done = 0; done < frames;) {
    int64_t n = std::min(frames - done, line_.inARow(0));
    for (int c = 0; c < std::min(ch, 2); ++c) n = std::min(n, line_.inARow(-delay_[c]));
    float* in = x + done * ch;
    float* written = line_.frameAt(0);
    for (int c = 0; c < ch; ++c) {
      const float* echoes = line_.frameAt(-delay_[c == 1 ? 1 : 0]) + c;
      float* to = written + c;
      float* f = in + c;
      for (int64_t i = 0; i < n; ++i) {
        const float echo = echoes[i * ch];
        to[i * ch] = f[i * ch] + feedback_ * echo;
        f[i * ch] = f[i * ch] + level_ * echo;
      }
    }
    line_.advance(n);
    done += n;
  }
  saturate(x, frames * ch);
}

}  // namespace dsp
