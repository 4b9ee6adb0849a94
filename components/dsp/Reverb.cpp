#include "components/dsp/Reverb.h"

#include "components/dsp/Gain.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kStereoSpread = 23;  // frames between the banks of two channels
constexpr float kAllpassGain = 0.5f;
double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

ReverbSettings reverbSettings(double delayTime, double depthPercent, double gainPercent,
                              double echoRatePercent, double dampingHz, int lines) {
  ReverbSettings s;
  s.spacingMs = 10 * std::clamp(finite(delayTime, 7), 0.5, 100.0);
  s.mix = std::clamp(finite(depthPercent, 40), 0.0, 100.0) / 100;
  s.inputGain = std::clamp(finite(gainPercent, 10), 0.0, 100.0) / 100;
  s.decay = std::clamp(finite(echoRatePercent, 75), 0.0, 100.0) / 100;
  s.dampingHz = finite(dampingHz, 8000);
  s.lines = lines;
  return s;
}

void Reverb::prepare(int sampleRate, int channels) {
  channels_ = std::max(channels, 0);
  lines_ = std::clamp(s_.lines, 1, 16);
  const double perMs = sampleRate / 1000.0;
  const double longest = std::clamp(finite(s_.spacingMs, 70), 1.0, 1000.0) * perMs;
  combs_.assign(size_t(channels_ * lines_), Comb{});
  allpass_.assign(size_t(channels_ * 2), Allpass{});
  for (int c = 0; c < channels_; ++c) {
    for (int k = 0; k < lines_; ++k) {
      double share = lines_ > 1 ? 0.5 + 0.5 * k / (lines_ - 1) : 1.0;
      Comb& comb = combs_[size_t(c * lines_ + k)];
      comb.delay = std::max<int64_t>(2, std::llround(longest * share) | 1) + kStereoSpread * c;
      comb.line.allocate(1, comb.delay);
    }
    const double diffuserMs[2] = {5.1, 1.7};
    for (int k = 0; k < 2; ++k) {
      Allpass& a = allpass_[size_t(c * 2 + k)];
      a.delay = std::max<int64_t>(1, std::llround(diffuserMs[k] * perMs)) + kStereoSpread * c / 4;
      a.line.allocate(1, a.delay);
    }
  }
  decay_ = float(std::clamp(finite(s_.decay, 0.75), 0.0, 0.98));
  double corner = std::clamp(finite(s_.dampingHz, 8000), 10.0, 0.49 * sampleRate);
  damp_ = float(std::exp(-2 * kPi * corner / sampleRate));
  input_ = float(std::clamp(finite(s_.inputGain, 0.5), 0.0, 1.0));
  mix_ = float(std::clamp(finite(s_.mix, 0.4), 0.0, 1.0));
  // Unity power gain of the bank for a steady sound: each comb gains 1 / sqrt(1 - decay^2).
  norm_ = float(std::sqrt(1 - double(decay_) * decay_) / std::sqrt(double(lines_)));
}

void Reverb::reset() {
  for (auto& c : combs_) {
    c.line.clear();
    c.store = 0;
  }
  for (auto& a : allpass_) a.line.clear();
}

float Reverb::runChannel(int c, float in) {
  float sum = 0;
  Comb* bank = &combs_[size_t(c * lines_)];
  for (int k = 0; k < lines_; ++k) {
    Comb& comb = bank[k];
    float out = comb.line.read(0, comb.delay);
    comb.store = out * (1 - damp_) + comb.store * damp_;
    comb.line.write(0, in + decay_ * comb.store);
    comb.line.advance();
    sum += out;
  }
  sum *= norm_;
  for (int k = 0; k < 2; ++k) {
    Allpass& a = allpass_[size_t(c * 2 + k)];
    float delayed = a.line.read(0, a.delay);
    float v = sum + kAllpassGain * delayed;
    a.line.write(0, v);
    a.line.advance();
    sum = delayed - kAllpassGain * v;
  }
  return sum;
}

void Reverb::process(float* x, int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) {
    float* f = x + i * channels_;
    for (int c = 0; c < channels_; ++c) {
      float wet = runChannel(c, f[c] * input_);
      f[c] = saturate(f[c] + mix_ * wet);
    }
  }
  for (auto& comb : combs_)
    if (std::abs(comb.store) < 1e-25f) comb.store = 0;
}

}  // namespace dsp
