#pragma once
// Short-time spectrum of one window of samples (Hann window, the suite's real FFT), as levels in
// dB where a full-scale sine reads 0.
#include "components/dsp/Fft.h"

#include <vector>

class ShortTimeFft {
public:
  // `size` is a power of two.
  explicit ShortTimeFft(int size);

  int size() const { return size_; }
  int bins() const { return size_ / 2; }
  // Levels of bins 0 .. size/2 - 1 of `size` samples of one channel, every `stride`-th float
  // of `samples` (interleaved input: stride = channels).
  void levels(const float* samples, int stride, std::vector<float>& outDb);

private:
  int size_;
  dsp::RealFft fft_;
  std::vector<float> window_, in_, out_;
  float windowSum_ = 0;
};
