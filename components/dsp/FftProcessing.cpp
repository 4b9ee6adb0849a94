/*
 * Cuts each channel into overlapping windowed frames, hands their spectra to processFrame() and
 * adds the inverse transforms back into a continuous stream. process() swaps input for finished
 * output and calls runFrame() whenever a hop is full. prepare() must come first, as it sizes the
 * buffers both of them use.
 */
#include "components/dsp/FftProcessing.h"

#include <algorithm>
#include <cstring>

namespace dsp {

SpectralProcessor::SpectralProcessor(std::vector<float> window) : window_(std::move(window)) {
  if (window_.size() < 4) window_.assign(4, 1.f);
  // Frames advance by a quarter window: 1024 samples give a hop of 256, so four frames cover each
  // output sample.
  hop_ = std::max(1, int(window_.size()) / 4);
  fftSize_ = RealFft::nextPowerOfTwo(int(window_.size()));
  fft_ = std::make_unique<RealFft>(fftSize_);
  // Sample k of a hop is covered by window values k, k + hop, k + 2 hop, ...
  norm_.assign(size_t(hop_), 0.f);
  // The window is applied once, in analyse(), so the sum of the values covering a position is the
  // gain to undo. Four ones with a hop of 1 sum to 4, which gives a factor of 0.25.
  for (size_t j = 0; j < window_.size(); ++j) norm_[j % size_t(hop_)] += window_[j];
  // A position the window hardly covers is muted, as its inverse would be huge.
  for (float& n : norm_) n = n > 1e-6f ? 1.f / n : 0.f;
}

SpectralProcessor::~SpectralProcessor() = default;

void SpectralProcessor::prepare(int sampleRate, int channels) {
  rate_ = sampleRate;
  channels_ = std::max(channels, 0);
  const size_t n = window_.size();
  in_.assign(size_t(channels_), std::vector<float>(n, 0.f));
  acc_.assign(size_t(channels_), std::vector<float>(n, 0.f));
  out_.assign(size_t(channels_), std::vector<float>(size_t(hop_), 0.f));
  spec_.assign(size_t(channels_), std::vector<float>(size_t(2 * bins()), 0.f));
  specPtr_.resize(size_t(channels_));
  for (int c = 0; c < channels_; ++c) specPtr_[size_t(c)] = spec_[size_t(c)].data();
  frame_.assign(size_t(fftSize_), 0.f);
  time_.assign(size_t(fftSize_), 0.f);
  fill_ = 0;
  // Called last, so that the hook finds the rate, channel count and buffers already set.
  prepared();
}

void SpectralProcessor::reset() {
  for (auto* set : {&in_, &acc_, &out_})
    for (auto& v : *set) std::fill(v.begin(), v.end(), 0.f);
  fill_ = 0;
}

void SpectralProcessor::analyse(const float* samples, int stride, float* out) {
  const size_t n = window_.size();
  for (size_t i = 0; i < n; ++i) frame_[i] = samples[i * size_t(stride)] * window_[i];
  // Pads with zeros when the window is shorter than the power-of-two transform.
  std::fill(frame_.begin() + std::ptrdiff_t(n), frame_.end(), 0.f);
  fft_->forward(frame_.data(), out);
}

void SpectralProcessor::process(float* x, int64_t frames) {
  const size_t n = window_.size(), h = size_t(hop_);
  const int ch = channels_;
  int64_t i = 0;
  while (i < frames) {
    const int64_t take = std::min<int64_t>(frames - i, int64_t(h) - fill_);
    for (int c = 0; c < ch; ++c) {
      // New samples fill the last hop of the window, behind the history. The output comes from the
      // previous runFrame(), which makes the total delay one window length.
      float* in = in_[size_t(c)].data() + (n - h) + size_t(fill_);
      float* out = out_[size_t(c)].data() + fill_;
      for (int64_t k = 0; k < take; ++k) {
        float& v = x[(i + k) * ch + c];
        in[k] = v;
        v = out[k];
      }
    }
    fill_ += int(take);
    i += take;
    if (fill_ == int(h)) {
      runFrame();
      fill_ = 0;
    }
  }
}

void SpectralProcessor::runFrame() {
  const size_t n = window_.size(), h = size_t(hop_);
  for (int c = 0; c < channels_; ++c) analyse(in_[size_t(c)].data(), 1, specPtr_[size_t(c)]);
  // All channels are analysed before this call, so the hook can work across them.
  processFrame(specPtr_.data());
  for (int c = 0; c < channels_; ++c) {
    fft_->inverse(specPtr_[size_t(c)], time_.data());
    std::vector<float>& acc = acc_[size_t(c)];
    // Only the window's length is added; what a changed spectrum spreads into the padding is
    // dropped.
    for (size_t k = 0; k < n; ++k) acc[k] += time_[k];
    // The first hop of the accumulator has now had every frame that covers it.
    float* out = out_[size_t(c)].data();
    for (size_t k = 0; k < h; ++k) out[k] = acc[k] * norm_[k];
    // Accumulator and input both move down by one hop, so that equal indices keep meaning the same
    // moment. The ranges overlap, hence memmove.
    std::memmove(acc.data(), acc.data() + h, (n - h) * sizeof(float));
    std::fill(acc.begin() + std::ptrdiff_t(n - h), acc.end(), 0.f);
    std::vector<float>& in = in_[size_t(c)];
    std::memmove(in.data(), in.data() + h, (n - h) * sizeof(float));
  }
}

}  // namespace dsp
