/*
 * Turns a block of samples into one decibel level per frequency bin, with a window computed once
 * in the constructor and work buffers that each call overwrites.
 */
#include "components/editor/view/ShortTimeFft.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kFloorDb = -120.f;
}

ShortTimeFft::ShortTimeFft(int size) : size_(size), fft_(size), window_(size), in_(size), out_(size + 2) {
  for (int i = 0; i < size; ++i) {
    window_[i] = 0.5f - 0.5f * std::cos(2.f * float(M_PI) * i / size);
    windowSum_ += window_[i];
  }
}

void ShortTimeFft::levels(const float* samples, int stride, std::vector<float>& outDb) {
  outDb.assign(size_t(bins()), kFloorDb);
  if (!fft_.valid()) return;
  // The stride picks one channel out of interleaved input.
  for (int i = 0; i < size_; ++i) in_[i] = samples[size_t(i) * stride] * window_[i];
  fft_.forward(in_.data(), out_.data());
  // A sine of amplitude A gives a peak of A * windowSum / 2.
  const float norm = 2.f / windowSum_;
  for (int b = 0; b < bins(); ++b) {
    const float re = out_[2 * b], im = out_[2 * b + 1];
    const float mag = std::sqrt(re * re + im * im) * norm;
    // The inner limit keeps log10 away from zero on silence.
    outDb[b] = std::max(kFloorDb, 20.f * std::log10(std::max(mag, 1e-9f)));
  }
}
