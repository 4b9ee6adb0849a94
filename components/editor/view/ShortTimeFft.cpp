#include "components/editor/view/ShortTimeFft.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
extern "C" {
#include <libavutil/tx.h>
}

namespace {
constexpr float kFloorDb = -120.f;
}

ShortTimeFft::ShortTimeFft(int size) : size_(size), window_(size), in_(size), out_(size + 2) {
  for (int i = 0; i < size; ++i) {
    window_[i] = 0.5f - 0.5f * std::cos(2.f * float(M_PI) * i / size);
    windowSum_ += window_[i];
  }
  const float scale = 1.f;
  av_tx_fn fn = nullptr;
  if (av_tx_init(&tx_, &fn, AV_TX_FLOAT_RDFT, 0, size, &scale, AV_TX_UNALIGNED) < 0) tx_ = nullptr;
  fn_ = fn;
}

ShortTimeFft::~ShortTimeFft() { av_tx_uninit(&tx_); }

void ShortTimeFft::levels(const float* samples, int stride, std::vector<float>& outDb) {
  outDb.assign(size_t(bins()), kFloorDb);
  if (!tx_) return;
  for (int i = 0; i < size_; ++i) in_[i] = samples[size_t(i) * stride] * window_[i];
  fn_(tx_, out_.data(), in_.data(), sizeof(float));
  // A sine of amplitude A gives a peak of A * windowSum / 2.
  const float norm = 2.f / windowSum_;
  for (int b = 0; b < bins(); ++b) {
    const float re = out_[2 * b], im = out_[2 * b + 1];
    const float mag = std::sqrt(re * re + im * im) * norm;
    outDb[b] = std::max(kFloorDb, 20.f * std::log10(std::max(mag, 1e-9f)));
  }
}
