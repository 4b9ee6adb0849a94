/*
 * Streams a range of a sample store to an output device through a ring of blocks. A play opens or
 * reuses the device and queues the first blocks; after that the feeder thread refills the ring and
 * the device's callback copies from it. The two sides are tied by a generation number: a start,
 * seek or stop raises it, and the callback discards blocks with an older one. The feeding state is
 * guarded by the mutex, which the callback takes only for a stepped device.
 */
#include "components/soundeditor/StorePlayer.h"

#include "components/audio/device/Devices.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace soundeditor {

namespace {
constexpr int kChannels = player::Block::kChannels;
constexpr auto kFeederPause = std::chrono::milliseconds(5);
}  // namespace

StorePlayer::~StorePlayer() { closeDevice(); }

void StorePlayer::closeDevice() {
  {
    std::lock_guard<std::mutex> lock(m_);
    producing_ = false;
    quit_ = true;
  }
  // The lock is released before the join because the feeder has to regain m_ to leave its wait and
  // see quit_; joining while holding it would deadlock.
  wake_.notify_all();
  if (feeder_.joinable()) feeder_.join();
  if (device_) device_->stop();
  device_.reset();
  deviceOutput_ = -1;
  playing_ = false;
  paused_ = false;
}

bool StorePlayer::play(const audio::SampleStore& store, int64_t from, int64_t to, int output) {
  const audio::AudioFormat format{store.sampleRate(), kChannels};
  if (device_ && (device_->format().sampleRate != format.sampleRate || deviceOutput_ != output || device_->lost()))
    closeDevice();
  if (!device_) {
    device_ = audio::openOutput(output, format);
    if (!device_) return false;
    deviceOutput_ = output;
    stepped_ = device_->isStepped();
    // The callback may run from here on, but it gives silence while playing_ is still false.
    if (!device_->start(this)) {
      device_.reset();
      return false;
    }
    // closeDevice leaves quit_ set, and a new feeder would return at once if it were not cleared
    // before the thread starts.
    quit_ = false;
    if (!stepped_) feeder_ = std::thread([this] { runFeeder(); });
  }
  {
    std::lock_guard<std::mutex> lock(m_);
    store_ = &store;
    to_ = std::clamp<int64_t>(to, 0, store.frames());
    ended_ = false;
    paused_ = false;
    restartLocked(std::clamp<int64_t>(from, 0, to_));
    // Set last, so that a callback on an idle device finds the new generation and its first blocks
    // already in place.
    playing_ = true;
  }
  wake_.notify_all();
  return true;
}

// Drops what the ring holds (by generation) and produces from `from`; the first blocks at once,
// so that the device finds sound at its next callback.
void StorePlayer::restartLocked(int64_t from) {
  generation_.fetch_add(1, std::memory_order_acq_rel);
  feedPos_ = from;
  heard_.store(from, std::memory_order_release);
  producing_ = true;
  // Outdated blocks keep their places until render discards them, so fewer than four may fit now;
  // the feeder adds the rest.
  feedLocked(4);
}

void StorePlayer::pause() { paused_ = true; }

void StorePlayer::resume() {
  paused_ = false;
  wake_.notify_all();
}

void StorePlayer::stop() {
  std::lock_guard<std::mutex> lock(m_);
  playing_ = false;
  paused_ = false;
  producing_ = false;
  generation_.fetch_add(1, std::memory_order_acq_rel);
  heard_.store(0, std::memory_order_release);
  // feedLocked reads the store only under m_, so once this returns the feeder no longer touches it
  // and the caller may change it.
  store_ = nullptr;
}

void StorePlayer::seek(int64_t position) {
  std::lock_guard<std::mutex> lock(m_);
  position = std::clamp<int64_t>(position, 0, std::max<int64_t>(to_, 0));
  // Without a running play only the reported position moves. The next play overwrites it with its
  // own start.
  if (!playing_) {
    heard_.store(position, std::memory_order_release);
    return;
  }
  restartLocked(position);
}

void StorePlayer::runFeeder() {
  std::unique_lock<std::mutex> lock(m_);
  while (!quit_) {
    if (producing_ && !paused_) feedLocked(player::BlockRing::kFillTarget);
    // The wait releases m_ for the control calls. render does not signal the freed blocks, so the
    // timeout is what brings the feeder back to refill.
    wake_.wait_for(lock, kFeederPause);
  }
}

void StorePlayer::feedLocked(uint32_t blocks) {
  const uint32_t gen = generation_.load(std::memory_order_acquire);
  uint32_t made = 0;
  while (producing_ && store_ && made < blocks && ring_.filled() < player::BlockRing::kBlocks) {
    player::Block* b = ring_.writable();
    if (!b) break;
    const int channels = std::max(1, store_->channels());
    const int n = int(std::min<int64_t>(player::Block::kFrames, to_ - feedPos_));
    chunk_.resize(size_t(player::Block::kFrames) * channels);
    // An empty range still commits a block, with 0 frames and last set, because render ends a play
    // only when it has used up a last block.
    const int got = n > 0 ? int(store_->read(feedPos_, n, chunk_.data())) : 0;
    for (int f = 0; f < got; ++f) {
      const float* in = chunk_.data() + size_t(f) * channels;
      b->data[f * kChannels] = in[0];
      b->data[f * kChannels + 1] = channels > 1 ? in[1] : in[0];
    }
    b->frames = got;
    b->generation = gen;
    b->sourceStart = feedPos_;
    feedPos_ += got;
    b->sourceEnd = feedPos_;
    // A short read counts as the end too, so a store that returns nothing cannot keep the feeder
    // producing empty blocks.
    b->last = got < player::Block::kFrames || feedPos_ >= to_;
    ring_.commitWrite();
    ++made;
    if (b->last) producing_ = false;
  }
}

void StorePlayer::render(float* out, int frames) noexcept {
  if (stepped_ && playing_ && !paused_) {  // tests: the caller's thread feeds
    std::lock_guard<std::mutex> lock(m_);
    // The division rounds down, so the extra blocks cover the remainder: if a block held 512
    // frames, a request for 1000 would feed up to 3.
    feedLocked(uint32_t(frames / player::Block::kFrames + 2));
  }
  int done = 0;
  while (done < frames && playing_.load(std::memory_order_acquire) && !paused_.load(std::memory_order_acquire)) {
    const uint32_t gen = generation_.load(std::memory_order_acquire);
    player::Block* b = ring_.readable();
    if (!b) break;  // the feeder is late: silence, the position waits
    if (b->generation != gen) {
      ring_.commitRead();
      // The offset belonged to the discarded block; the next one must be read from its first
      // frame.
      readOffset_ = 0;
      continue;
    }
    const int n = std::min(b->frames - readOffset_, frames - done);
    std::memcpy(out + size_t(done) * kChannels, b->data + size_t(readOffset_) * kChannels, sizeof(float) * size_t(n) * kChannels);
    readOffset_ += n;
    done += n;
    // If the generation moved during the copy, a seek or stop has set heard_ itself, and the old
    // block's position is skipped.
    if (generation_.load(std::memory_order_acquire) == gen)
      heard_.store(b->sourceStart + readOffset_, std::memory_order_release);
    if (readOffset_ < b->frames) continue;
    const bool last = b->last;
    ring_.commitRead();
    readOffset_ = 0;
    if (last && generation_.load(std::memory_order_acquire) == gen) {
      // playing_ falls before ended_ rises, so whoever takes the end mark already sees the play as
      // over.
      playing_.store(false, std::memory_order_release);
      ended_.store(true, std::memory_order_release);
    }
  }
  // Whatever was not filled becomes silence, which is the whole buffer while paused or idle.
  std::fill(out + size_t(done) * kChannels, out + size_t(frames) * kChannels, 0.f);
}

}  // namespace soundeditor
