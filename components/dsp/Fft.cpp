/*
 * Holds a forward and an inverse transform made at construction from a library table that may be
 * absent. Each direction checks its own context and writes zeros when it is null, so one can work
 * without the other.
 */
#include "components/dsp/Fft.h"

#include "components/audio/Codecs.h"

#include <algorithm>
#include <cstring>

namespace dsp {

RealFft::RealFft(int size) : size_(std::max(size, 4)), av_(audio::codecs(audio::Codecs::Util)) {
  if (!av_) return;
  // Only the inverse is scaled, which brings a round trip back to the input's level.
  const float one = 1.f, back = 1.f / float(size_);
  av_tx_fn fn = nullptr;
  if (av_->av_tx_init(&forward_, &fn, AV_TX_FLOAT_RDFT, 0, size_, &one, AV_TX_UNALIGNED) < 0) forward_ = nullptr;
  forwardFn_ = fn;
  if (av_->av_tx_init(&inverse_, &fn, AV_TX_FLOAT_RDFT, 1, size_, &back, AV_TX_UNALIGNED) < 0) inverse_ = nullptr;
  inverseFn_ = fn;
}

RealFft::~RealFft() {
  if (!av_) return;
  // av_tx_uninit() does nothing for a null context, so a failed init needs no check here.
  av_->av_tx_uninit(&forward_);
  av_->av_tx_uninit(&inverse_);
}

// Without a transform (no codec library) the output is silence rather than a crash.
void RealFft::forward(const float* in, float* out) {
  if (!forward_) {
    std::memset(out, 0, sizeof(float) * size_t(2 * bins()));
    return;
  }
  forwardFn_(forward_, out, const_cast<float*>(in), sizeof(float));
}

void RealFft::inverse(float* in, float* out) {
  if (!inverse_) {
    std::memset(out, 0, sizeof(float) * size_t(size_));
    return;
  }
  inverseFn_(inverse_, out, in, sizeof(float));
}

bool RealFft::available() { return audio::codecs(audio::Codecs::Util) != nullptr; }

int RealFft::nextPowerOfTwo(int n) {
  // 1000 gives 1024; the stop at 2^30 keeps the shift from overflowing int.
  int p = 4;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

}  // namespace dsp
