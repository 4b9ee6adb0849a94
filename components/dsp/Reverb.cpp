/*
 * Adds a reverb tail to interleaved sound in place. For each channel the input feeds parallel
 * combs, whose sum is scaled by norm_, sent through two allpass diffusers in series and added to
 * the dry sample. prepare() has to come first, since it sizes the delay memory and derives the
 * coefficients. The combs share one write position, pos_, which process() moves on only after
 * every channel has finished the run.
 */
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

// Turns percentages into fractions and delay time into milliseconds: 7 becomes 70 ms. Non-finite
// values fall back to defaults. prepare() clamps again and more tightly, so an echo rate of 100 %
// ends up as a decay of 0.98.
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
  int64_t longestDelay = 1;
  for (int c = 0; c < channels_; ++c) {
    for (int k = 0; k < lines_; ++k) {
      // Spreads the combs evenly from half the longest delay up to all of it. A single line is
      // handled apart because lines_ - 1 would be zero.
      double share = lines_ > 1 ? 0.5 + 0.5 * k / (lines_ - 1) : 1.0;
      Comb& comb = combs_[size_t(c * lines_ + k)];
      // The | 1 makes the base delay odd: 70 ms at 48 kHz is 3360 frames and becomes 3361. Channel
      // 1 then gets 3384.
      comb.delay = std::max<int64_t>(2, std::llround(longest * share) | 1) + kStereoSpread * c;
      longestDelay = std::max(longestDelay, comb.delay);
    }
    const double diffuserMs[2] = {5.1, 1.7};
    for (int k = 0; k < 2; ++k) {
      Allpass& a = allpass_[size_t(c * 2 + k)];
      a.delay = std::max<int64_t>(1, std::llround(diffuserMs[k] * perMs)) + kStereoSpread * c / 4;
      a.line.allocate(1, a.delay);
    }
  }
  // A power-of-two size lets a mask do the wrapping. A longest delay of 3384 needs 3385 slots and
  // gets 4096.
  uint64_t ring = 1;
  while (ring < uint64_t(longestDelay) + 1) ring <<= 1;
  ringMask_ = ring - 1;
  rings_.assign(ring * combs_.size(), 0.f);
  pos_ = 0;
  // Feedback has to stay below 1 for the echoes to die away; the cap also keeps norm_ above zero.
  decay_ = float(std::clamp(finite(s_.decay, 0.75), 0.0, 0.98));
  double corner = std::clamp(finite(s_.dampingHz, 8000), 10.0, 0.49 * sampleRate);
  // Coefficient of the one-pole low-pass in the loop: 8000 Hz at 44.1 kHz gives about 0.32, the
  // share of the old store kept per frame.
  damp_ = float(std::exp(-2 * kPi * corner / sampleRate));
  input_ = float(std::clamp(finite(s_.inputGain, 0.5), 0.0, 1.0));
  mix_ = float(std::clamp(finite(s_.mix, 0.4), 0.0, 1.0));
  // Unity power gain of the bank for a steady sound: each comb gains 1 / sqrt(1 - decay^2).
  norm_ = float(std::sqrt(1 - double(decay_) * decay_) / std::sqrt(double(lines_)));
}

// pos_ can stay where it is, because in rings full of zeros every position is equivalent.
void Reverb::reset() {
  std::fill(rings_.begin(), rings_.end(), 0.f);
  for (auto& c : combs_) c.store = 0;
  for (auto& a : allpass_) a.line.clear();
}

namespace {

// K combs of one channel over a run of frames, side by side: each comb does, frame by frame,
// exactly what it would alone (read the input `delay` frames back, damp it into its store, write
// input + decay * store), and sums[i] gets their outputs added in the combs' order.
template <int K>
void combsTogether(float* const* rings, const int64_t* delays, float* stores, uint64_t mask, uint64_t pos,
                   const float* x, int stride, int64_t frames, float inputGain, float damp, float decay,
                   float* sums) {
  float st[K];
  for (int k = 0; k < K; ++k) st[k] = stores[k];
  for (int64_t i = 0; i < frames; ++i, ++pos) {
    const float in = x[i * stride] * inputGain;
    const uint64_t w = pos & mask;
    float outs[K];
    for (int k = 0; k < K; ++k) {
      // Early on pos is smaller than the delay and the unsigned subtraction wraps, yet the mask
      // still finds the right slot: pos 0, delay 3 and mask 7 give slot 5.
      outs[k] = rings[k][(pos - uint64_t(delays[k])) & mask];
      st[k] = outs[k] * (1 - damp) + st[k] * damp;
    }
    for (int k = 0; k < K; ++k) rings[k][w] = in + decay * st[k];
    // Starts from what earlier groups of combs left here, so process() must zero sums before the
    // first group.
    float sum = sums[i];
    for (int k = 0; k < K; ++k) sum += outs[k];
    sums[i] = sum;
  }
  for (int k = 0; k < K; ++k) stores[k] = st[k];
}

}  // namespace

void Reverb::runCombs(int c, const float* x, int64_t frames, float* sums) {
  const uint64_t ring = ringMask_ + 1;
  // Ten lines run as groups of 4, 4 and 2. Each group starts from the same pos_, which is passed
  // by value.
  for (int first = 0; first < lines_; first += 4) {
    const int n = std::min(4, lines_ - first);
    float* rings[4];
    int64_t delays[4];
    float stores[4];
    for (int k = 0; k < n; ++k) {
      const size_t at = size_t(c * lines_ + first + k);
      rings[k] = rings_.data() + at * ring;
      delays[k] = combs_[at].delay;
      stores[k] = combs_[at].store;
    }
    switch (n) {
      case 1: combsTogether<1>(rings, delays, stores, ringMask_, pos_, x + c, channels_, frames, input_, damp_, decay_, sums); break;
      case 2: combsTogether<2>(rings, delays, stores, ringMask_, pos_, x + c, channels_, frames, input_, damp_, decay_, sums); break;
      case 3: combsTogether<3>(rings, delays, stores, ringMask_, pos_, x + c, channels_, frames, input_, damp_, decay_, sums); break;
      default: combsTogether<4>(rings, delays, stores, ringMask_, pos_, x + c, channels_, frames, input_, damp_, decay_, sums); break;
    }
    for (int k = 0; k < n; ++k) combs_[size_t(c * lines_ + first + k)].store = stores[k];
  }
}

void Reverb::process(float* x, int64_t frames) {
  // A run of frames at a time: each channel's combs over the run, then its diffusers and the
  // mix frame by frame. The channels never meet, so the order across channels is free.
  constexpr int64_t kRun = 256;
  float sums[kRun];
  for (int64_t done = 0; done < frames; done += kRun) {
    const int64_t n = std::min(kRun, frames - done);
    float* run = x + done * channels_;
    for (int c = 0; c < channels_; ++c) {
      std::fill_n(sums, n, 0.f);
      runCombs(c, run, n, sums);
      for (int64_t i = 0; i < n; ++i) {
        float sum = sums[i] * norm_;
        for (int k = 0; k < 2; ++k) {
          Allpass& a = allpass_[size_t(c * 2 + k)];
          // The delayed value must be read before v is written and the line advances, or the delay
          // would be off by a frame.
          float delayed = a.line.read(0, a.delay);
          float v = sum + kAllpassGain * delayed;
          a.line.write(0, v);
          a.line.advance();
          sum = delayed - kAllpassGain * v;
        }
        float& f = run[i * channels_ + c];
        f = saturate(f + mix_ * sum);
      }
    }
    pos_ += uint64_t(n);
  }
  for (auto& comb : combs_)
    if (std::abs(comb.store) < 1e-25f) comb.store = 0;
}

}  // namespace dsp
