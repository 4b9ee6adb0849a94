#pragma once
// Lock-free single-producer single-consumer ring of interleaved samples: the capture thread
// writes, the UI thread reads. The writer never waits; when the reader falls behind by more than
// the ring holds, the newest samples are dropped and counted.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace audio {

class CaptureRing {
public:
  explicit CaptureRing(size_t capacitySamples) : buf_(capacitySamples) {}

  // Producer: copies what fits; returns the samples dropped.
  size_t write(const float* x, size_t n) noexcept {
    const uint64_t w = w_.load(std::memory_order_relaxed);
    const uint64_t r = r_.load(std::memory_order_acquire);
    const size_t room = buf_.size() - size_t(w - r);
    const size_t take = n < room ? n : room;
    const size_t at = size_t(w % buf_.size()), first = std::min(take, buf_.size() - at);
    std::copy_n(x, first, buf_.data() + at);  // to the ring's end, then from its start
    std::copy_n(x + first, take - first, buf_.data());
    w_.store(w + take, std::memory_order_release);
    if (take < n) dropped_.fetch_add(n - take, std::memory_order_relaxed);
    return n - take;
  }

  // Consumer: copies up to n samples out; returns how many.
  size_t read(float* out, size_t n) noexcept {
    const uint64_t r = r_.load(std::memory_order_relaxed);
    const uint64_t w = w_.load(std::memory_order_acquire);
    const size_t avail = size_t(w - r);
    const size_t take = n < avail ? n : avail;
    const size_t at = size_t(r % buf_.size()), first = std::min(take, buf_.size() - at);
    std::copy_n(buf_.data() + at, first, out);
    std::copy_n(buf_.data(), take - first, out + first);
    r_.store(r + take, std::memory_order_release);
    return take;
  }

  size_t available() const noexcept {
    return size_t(w_.load(std::memory_order_acquire) - r_.load(std::memory_order_acquire));
  }
  uint64_t dropped() const noexcept { return dropped_.load(std::memory_order_relaxed); }

private:
  std::vector<float> buf_;
  std::atomic<uint64_t> w_{0}, r_{0};
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace audio
