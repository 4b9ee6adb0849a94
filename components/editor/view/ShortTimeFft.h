#pragma once
// Short-time spectrum of one window of samples (Hann window, real FFT through FFmpeg's
// transforms), as levels in dB where a full-scale sine reads 0.
#include <memory>
#include <vector>

struct AVTXContext;

class ShortTimeFft {
public:
  // `size` is a power of two.
  explicit ShortTimeFft(int size);
  ~ShortTimeFft();
  ShortTimeFft(const ShortTimeFft&) = delete;
  ShortTimeFft& operator=(const ShortTimeFft&) = delete;

  int size() const { return size_; }
  int bins() const { return size_ / 2; }
  // Levels of bins 0 .. size/2 - 1 of `size` samples of one channel, every `stride`-th float
  // of `samples` (interleaved input: stride = channels).
  void levels(const float* samples, int stride, std::vector<float>& outDb);

private:
  int size_;
  AVTXContext* tx_ = nullptr;
  void (*fn_)(AVTXContext*, void*, void*, std::ptrdiff_t) = nullptr;
  std::vector<float> window_, in_, out_;
  float windowSum_ = 0;
};
