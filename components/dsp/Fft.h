#pragma once
// The suite's one FFT: real transforms of a power-of-two length through FFmpeg's av_tx.
// forward() takes `size` real samples to size/2 + 1 complex bins (interleaved re, im);
// inverse() takes them back, scaled by 1/size so that inverse(forward(x)) == x.
#include <cstddef>

struct AVTXContext;
namespace audio {
struct Codecs;
}

namespace dsp {

class RealFft {
public:
  // `size`: a power of two, at least 4. valid() is false when the transform could not be made.
  explicit RealFft(int size);
  ~RealFft();
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  int size() const { return size_; }
  int bins() const { return size_ / 2 + 1; }
  bool valid() const { return forward_ && inverse_; }
  // `in` (size floats) is left as it was; `out` gets 2 * bins() floats.
  void forward(const float* in, float* out);
  // `in` (2 * bins() floats) is overwritten; `out` gets size floats.
  void inverse(float* in, float* out);

  static int nextPowerOfTwo(int n);
  // False when the transform's library cannot be loaded (every transform is then invalid).
  static bool available();

private:
  using Fn = void (*)(AVTXContext*, void*, void*, std::ptrdiff_t);
  int size_;
  const audio::Codecs* av_;
  AVTXContext* forward_ = nullptr;
  AVTXContext* inverse_ = nullptr;
  Fn forwardFn_ = nullptr;
  Fn inverseFn_ = nullptr;
};

}  // namespace dsp
