/*
 * Turns down the frequency bins that do not stand out from a measured noise profile. setProfile()
 * turns a recording of the noise into a power threshold per channel and bin, and processFrame()
 * compares each frame's power with it and scales the spectrum. Both average through smooth(), so
 * the two sides of the comparison are alike. prepared() zeroes the thresholds, so the profile has
 * to be set after it.
 */
#include "components/dsp/NoiseReduction.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {
constexpr float kPassAbove = 2.f;  // +6 dB over the noise's mean power, in power: x4
}

NoiseReduction::NoiseReduction(const NoiseReductionSettings& s)
    : SpectralProcessor(makeWindow(s.window, std::max(s.windowSize, 4), false)), s_(s) {}

void NoiseReduction::prepared() {
  floor_ = float(std::pow(10.0, std::min(s_.noiseGainDb, 0.0) / 20));
  const double hopSeconds = double(hop()) / std::max(sampleRate(), 1);
  // With hops of 10 ms and 0.2 s this is exp(-0.05), so about 0.95 of the old gain survives each
  // hop.
  keep_ = s_.attackDecaySeconds > 0 ? float(std::exp(-hopSeconds / s_.attackDecaySeconds)) : 0.f;
  halfWidth_ = int(std::lround(std::max(s_.smoothingHz, 0.0) / 2 / std::max(binHz(1), 1e-9)));
  threshold_.assign(size_t(channels()), std::vector<float>(size_t(bins()), 0.f));
  gain_.assign(size_t(channels()), std::vector<float>(size_t(bins()), 1.f));
  power_.assign(size_t(bins()), 0.f);
  smoothed_.assign(size_t(bins()), 0.f);
  first_ = true;
}

void NoiseReduction::smooth(const std::vector<float>& in, std::vector<float>& out) const {
  const int n = int(in.size()), w = halfWidth_;
  if (w <= 0) {
    out = in;
    return;
  }
  // Running sum over [b - w, b + w], clipped at the ends.
  double sum = 0;
  // Starts with the bins in reach of bin 0; the loop below then slides the sum, so the cost does
  // not grow with the width.
  for (int b = 0; b <= std::min(w, n - 1); ++b) sum += in[size_t(b)];
  for (int b = 0; b < n; ++b) {
    const int lo = std::max(0, b - w), hi = std::min(n - 1, b + w);
    out[size_t(b)] = float(sum / (hi - lo + 1));
    if (b + w + 1 < n) sum += in[size_t(b + w + 1)];
    if (b - w >= 0) sum -= in[size_t(b - w)];
  }
}

void NoiseReduction::setProfile(const float* x, int64_t frames) {
  const int ch = channels(), n = int(window().size()), h = hop();
  std::vector<float> padded(size_t(n) * size_t(ch), 0.f), spectrum(size_t(2 * bins()));
  std::vector<std::vector<double>> sum(size_t(ch), std::vector<double>(size_t(bins()), 0.0));
  int64_t count = 0;
  // The start == 0 case forces one pass even for a short or empty profile, which keeps count above
  // zero for the division below.
  for (int64_t start = 0; start == 0 || start + n <= frames; start += h, ++count) {
    const float* frame = x + start * ch;
    if (start + n > frames) {  // shorter than one window
      std::copy(x, x + std::max<int64_t>(frames, 0) * ch, padded.begin());
      frame = padded.data();
    }
    for (int c = 0; c < ch; ++c) {
      analyse(frame + c, ch, spectrum.data());
      for (int b = 0; b < bins(); ++b)
        sum[size_t(c)][size_t(b)] += double(spectrum[2 * b]) * spectrum[2 * b] +
                                     double(spectrum[2 * b + 1]) * spectrum[2 * b + 1];
    }
  }
  for (int c = 0; c < ch; ++c) {
    for (int b = 0; b < bins(); ++b) power_[size_t(b)] = float(sum[size_t(c)][size_t(b)] / double(count));
    smooth(power_, threshold_[size_t(c)]);
    for (float& t : threshold_[size_t(c)]) t *= kPassAbove * kPassAbove;
  }
}

void NoiseReduction::processFrame(float* const* spectra) {
  for (int c = 0; c < channels(); ++c) {
    float* s = spectra[c];
    for (int b = 0; b < bins(); ++b) power_[size_t(b)] = s[2 * b] * s[2 * b] + s[2 * b + 1] * s[2 * b + 1];
    smooth(power_, smoothed_);
    std::vector<float>& gain = gain_[size_t(c)];
    const std::vector<float>& threshold = threshold_[size_t(c)];
    // The first frame jumps straight to its target instead of gliding down from the initial gain
    // of 1.
    const float keep = first_ ? 0.f : keep_;
    for (int b = 0; b < bins(); ++b) {
      const float target = smoothed_[size_t(b)] > threshold[size_t(b)] ? 1.f : floor_;
      gain[size_t(b)] = target + (gain[size_t(b)] - target) * keep;
      s[2 * b] *= gain[size_t(b)];
      s[2 * b + 1] *= gain[size_t(b)];
    }
  }
  // Cleared after the channel loop, so that the first frame's jump applies to each channel.
  first_ = false;
}

}  // namespace dsp
