#pragma once
// Lock-free single-producer single-consumer ring of sound blocks between a player's feeder (which
// decodes and shapes) and the audio callback (which only copies). Each block carries the source
// positions it came from, so the heard position can be told without asking the feeder.
#include <array>
#include <atomic>
#include <cstdint>

namespace player {

struct Block {
  static constexpr int kFrames = 512;
  static constexpr int kChannels = 2;
  float data[kFrames * kChannels];
  int frames = 0;
  uint32_t generation = 0;  // blocks of an earlier play or seek are dropped unheard
  int64_t sourceStart = 0;  // source frames the block covers
  int64_t sourceEnd = 0;
  bool last = false;        // the sound (or range) ends with this block
};

class BlockRing {
public:
  // Room for twice what the feeder keeps ready (kFillTarget, about 190 ms at 44.1 kHz), so a new
  // play or seek finds space for its first blocks while the old ones still wait to be dropped.
  static constexpr uint32_t kBlocks = 32;
  static constexpr uint32_t kFillTarget = 16;

  // Producer side.
  Block* writable() { return w_.load(std::memory_order_relaxed) - r_.load(std::memory_order_acquire) >= kBlocks ? nullptr : &b_[w_.load(std::memory_order_relaxed) % kBlocks]; }
  void commitWrite() { w_.store(w_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
  // Consumer side.
  Block* readable() { return r_.load(std::memory_order_relaxed) == w_.load(std::memory_order_acquire) ? nullptr : &b_[r_.load(std::memory_order_relaxed) % kBlocks]; }
  void commitRead() { r_.store(r_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
  uint32_t filled() const { return w_.load(std::memory_order_acquire) - r_.load(std::memory_order_acquire); }

private:
  std::array<Block, kBlocks> b_{};
  std::atomic<uint32_t> w_{0};
  std::atomic<uint32_t> r_{0};
};

}  // namespace player
