/*
 * Computes the taps of a filter shape and runs them over interleaved audio by fast convolution.
 * prepare() transforms the taps once into response_ and sizes the buffers, so it must come before
 * process(). process() swaps incoming frames for the previous block's results and calls runBlock()
 * whenever a block is full. Each channel has its own history and output, but the work buffers are
 * shared, so channels are convolved one after another.
 */
#include "components/dsp/FirFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsp {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Windowed ideal low pass at `cut` (cycles per sample), summing to 1.
std::vector<double> lowPass(double cut, const std::vector<float>& w) {
  // The count must be odd so that mid has equally many taps on both sides: with 5 taps, k runs
  // from -2 to 2.
  const int n = int(w.size()), mid = n / 2;
  std::vector<double> h(static_cast<size_t>(n));
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const int k = i - mid;
    const double ideal = k == 0 ? 2 * cut : std::sin(2 * kPi * cut * k) / (kPi * k);
    h[size_t(i)] = ideal * w[size_t(i)];
    sum += h[size_t(i)];
  }
  // A cut of 0 makes every tap 0; skipping the division keeps them from becoming NaN, and invert()
  // then gives a plain pass-through.
  if (std::abs(sum) > 1e-12)
    for (double& v : h) v /= sum;
  return h;
}

// 1 at the middle tap minus the response: what passes becomes what is stopped.
void invert(std::vector<double>& h) {
  for (double& v : h) v = -v;
  h[h.size() / 2] += 1;
}

}  // namespace

std::vector<float> designFir(const FirShape& s, int sampleRate) {
  // Setting the lowest bit raises an even count, 1022 to 1023; both limits are odd, so clamping
  // keeps it odd.
  const int taps = std::clamp(s.taps | 1, 3, FirFilter::kMaxTaps);
  const std::vector<float> w = makeWindow(s.window, taps, true);
  const double nyquist = sampleRate / 2.0;
  const double c1 = std::clamp(s.f1Hz, 0.0, nyquist) / sampleRate;
  const double c2 = std::clamp(s.f2Hz, 0.0, nyquist) / sampleRate;
  std::vector<double> h;
  switch (s.kind) {
    case FirKind::LowPass: h = lowPass(c1, w); break;
    case FirKind::HighPass:
      h = lowPass(c1, w);
      invert(h);
      break;
    case FirKind::BandPass:
    case FirKind::BandStop: {
      h = lowPass(c2, w);
      const std::vector<double> low = lowPass(c1, w);
      for (size_t i = 0; i < h.size(); ++i) h[i] -= low[i];
      if (s.kind == FirKind::BandStop) invert(h);
      break;
    }
  }
  std::vector<float> out(h.size());
  for (size_t i = 0; i < h.size(); ++i) out[i] = float(h[i] * s.gain);
  return out;
}

void FirFilter::prepare(int sampleRate, int channels) {
  const std::vector<float> h = designFir(shape_, sampleRate);
  taps_ = int(h.size());
  // Four times the taps keeps the FFT work per output frame near its least.
  fftSize_ = RealFft::nextPowerOfTwo(std::max(4 * taps_, 1024));
  // Wrap-around spoils the first taps - 1 results of each transform, which leaves this many: 1023
  // taps give an FFT of 4096 and a block of 3074.
  block_ = fftSize_ - taps_ + 1;
  fft_ = std::make_unique<RealFft>(fftSize_);
  channels_ = std::max(channels, 0);
  time_.assign(size_t(fftSize_), 0.f);
  spec_.assign(size_t(fftSize_ + 2), 0.f);
  response_.assign(size_t(fftSize_ + 2), 0.f);
  std::copy(h.begin(), h.end(), time_.begin());
  fft_->forward(time_.data(), response_.data());
  history_.assign(size_t(channels_), std::vector<float>(size_t(fftSize_), 0.f));
  out_.assign(size_t(channels_), std::vector<float>(size_t(block_), 0.f));
  fill_ = 0;
}

void FirFilter::reset() {
  for (auto& v : history_) std::fill(v.begin(), v.end(), 0.f);
  for (auto& v : out_) std::fill(v.begin(), v.end(), 0.f);
  fill_ = 0;
}

void FirFilter::process(float* x, int64_t frames) {
  const int ch = channels_;
  const size_t old = size_t(taps_ - 1);
  int64_t i = 0;
  while (i < frames) {
    const int64_t take = std::min<int64_t>(frames - i, block_ - fill_);
    for (int c = 0; c < ch; ++c) {
      float* in = history_[size_t(c)].data() + old + size_t(fill_);
      const float* out = out_[size_t(c)].data() + fill_;
      float* v = x + i * ch + c;
      for (int64_t k = 0; k < take; ++k, v += ch) {
        // The input is stored before its place in x is overwritten with output.
        in[k] = *v;
        *v = out[k];
      }
    }
    fill_ += int(take);
    i += take;
    if (fill_ == block_) {
      runBlock();
      fill_ = 0;
    }
  }
}

void FirFilter::runBlock() {
  const size_t old = size_t(taps_ - 1), bins = size_t(fftSize_ / 2 + 1);
  for (int c = 0; c < channels_; ++c) {
    std::vector<float>& hist = history_[size_t(c)];
    fft_->forward(hist.data(), spec_.data());
    for (size_t b = 0; b < bins; ++b) {
      const float re = spec_[2 * b], im = spec_[2 * b + 1];
      const float hr = response_[2 * b], hi = response_[2 * b + 1];
      spec_[2 * b] = re * hr - im * hi;
      spec_[2 * b + 1] = re * hi + im * hr;
    }
    fft_->inverse(spec_.data(), time_.data());
    // The first taps - 1 results wrapped around; the rest are the block's true output.
    std::memcpy(out_[size_t(c)].data(), time_.data() + old, size_t(block_) * sizeof(float));
    // The newest taps - 1 inputs move to the front, because the next block's first outputs still
    // depend on them.
    std::memmove(hist.data(), hist.data() + block_, old * sizeof(float));
  }
}

}  // namespace dsp
