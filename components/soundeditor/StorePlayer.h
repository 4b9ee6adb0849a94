#pragma once
// Plays a range of a sound editor's block store on an output device (components/audio/device).
// A feeder thread reads the store into the player control's lock-free block ring; the device's
// callback only copies. The device runs at the sound's rate in stereo (a mono sound on both
// sides) and stays open between plays; a stepped file device (tests) is fed on its own thread.
//
// The store must not change while a play runs or is paused: the control stops the player before
// every load, edit and close.
#include "components/audio/SampleStore.h"
#include "components/audio/device/OutputDevice.h"
#include "components/player/BlockRing.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace soundeditor {

class StorePlayer : public audio::RenderSource {
public:
  StorePlayer() = default;
  ~StorePlayer() override;
  StorePlayer(const StorePlayer&) = delete;
  StorePlayer& operator=(const StorePlayer&) = delete;

  // Plays [from, to) of `store` on output `output` (0 = the default, n = the n-th sink from 1).
  // An empty range ends at once. False when no device can be opened.
  bool play(const audio::SampleStore& store, int64_t from, int64_t to, int output);
  void pause();
  void resume();
  // Ends the play; the position goes back to 0.
  void stop();
  // Moves the position (clamped to the range's end); a running play goes on from there.
  void seek(int64_t position);
  // The position heard last (frames of the sound).
  int64_t position() const { return heard_.load(std::memory_order_acquire); }
  bool playing() const { return playing_.load(std::memory_order_acquire); }
  bool paused() const { return paused_.load(std::memory_order_acquire); }
  // True once after the play reached its range's end by itself.
  bool takeEnded() { return ended_.exchange(false, std::memory_order_acq_rel); }
  // Lets go of the device (a new format or output is taken at the next play).
  void closeDevice();
  audio::OutputDevice* device() const { return device_.get(); }

  void render(float* interleaved, int frames) noexcept override;

private:
  void runFeeder();
  // Fills the ring up to `blocks` blocks ahead. Under m_.
  void feedLocked(uint32_t blocks);
  void restartLocked(int64_t from);

  std::unique_ptr<audio::OutputDevice> device_;
  int deviceOutput_ = -1;
  bool stepped_ = false;

  // Guarded by m_ (UI thread and feeder).
  std::mutex m_;
  std::condition_variable wake_;
  const audio::SampleStore* store_ = nullptr;
  int64_t to_ = 0, feedPos_ = 0;
  bool producing_ = false;
  std::vector<float> chunk_;
  std::thread feeder_;
  bool quit_ = false;

  // Shared with the device's callback.
  player::BlockRing ring_;
  std::atomic<uint32_t> generation_{0};
  std::atomic<int64_t> heard_{0};
  std::atomic<bool> playing_{false}, paused_{false}, ended_{false};
  int readOffset_ = 0;  // callback only
};

}  // namespace soundeditor
