#pragma once
// One numbered player of the control: the loaded sound, its transport and its sound shaping.
// Three sides share it:
//  - the UI thread gives commands (load, play, seek, shaping), under the player's mutex;
//  - the feeder (a thread, or the stepping caller of a stepped file device) decodes, changes
//    tempo/pitch/rate, equalises and applies the effects into the block ring, under the mutex;
//  - the audio callback takes blocks from the ring, applies the volume and mixes, with atomics only.
#include "components/audio/Decoder.h"
#include "components/dsp/Equalizer.h"
#include "components/dsp/StandardEffects.h"
#include "components/dsp/TimeStretch.h"
#include "components/player/BlockRing.h"

#include <QString>
#include <array>
#include <cmath>
#include <atomic>
#include <memory>
#include <functional>
#include <mutex>
#include <vector>

namespace player {

// What the displays read: peaks since the last look and the latest samples (mono).
struct MeterTap {
  static constexpr uint32_t kScope = 4096;
  std::atomic<float> peak[2] = {0.0f, 0.0f};
  std::array<std::atomic<float>, kScope> scope{};
  std::atomic<uint32_t> scopeWrite{0};
};

class Player {
public:
  enum class State : int { Empty = 0, Playing = 1, Paused = 2, Stopped = 3, Ended = 4 };

  Player(int mixRate);
  ~Player();

  // --- UI thread ---------------------------------------------------------------------------
  // Called (under the player's lock) whenever the player starts making sound to feed, so that a
  // feeder waiting while every player is idle can wake.
  void setOnProducing(std::function<void()> wake) { onProducing_ = std::move(wake); }
  // Makes sound to feed (playing, and not at its end yet).
  bool producing() const {
    std::lock_guard lock(m_);
    return producing_;
  }
  // 0 or an Amp3djError. On failure the previous sound stays as it was.
  int load(const QString& path);
  // A sound from another source (a CD track): `path` is "" when there is no file behind it.
  int load(std::unique_ptr<audio::Decoder> decoder, const QString& path);
  // Plays [from, to) in source frames; to <= from or past the end = to the end of the sound.
  // Playing from the end ends at once (with the end reported).
  // loops: 1 = once, n > 1 = n times, <= 0 = until stopped.
  int play(int64_t from, int64_t to, int loops);
  int pause();
  int resume();
  int stop();
  // Lets go of the sound (and its file): back to Empty. Shaping settings stay.
  int close();
  int seek(int64_t frame);
  int setVolume(double percent);
  int volume() const { return int(std::lround(gain_.load() * 100)); }
  // The fader's level (0..1) on top of the volume, ramped sample by sample while the player
  // plays: from `from` to `to` over `lengthFrames` output frames, starting `delayFrames` from now.
  // clearFade() puts the level back at 1.
  void setFade(float from, float to, int64_t delayFrames, int64_t lengthFrames);
  void clearFade() { setFade(1.0f, 1.0f, 0, 0); }
  float fadeLevel() const;
  // True once the ramp set last has reached its end.
  bool fadeFinished() const;
  // Output frames played so far (the clock of the ramps; it stands still while not playing).
  int64_t renderedFrames() const { return rendered_.load(std::memory_order_acquire); }
  int setTempo(double percentChange);
  int setPitch(double percentChange);
  int setRate(double percentChange);
  int createBand(int band, double centreHz, double bandwidthSemitones);
  int setBandGain(int band, double gainDb);
  int enableEffect(int effect, bool on);
  bool effectEnabled(int effect) const;

  State state() const { return State(state_.load(std::memory_order_acquire)); }
  bool hasSound() const { return state() != State::Empty; }
  // -1 without a sound.
  int64_t positionFrames() const;
  int64_t durationFrames() const { return duration_.load(std::memory_order_acquire); }
  int sourceRate() const { return sourceRate_.load(std::memory_order_acquire); }
  QString path() const;
  // True once after a natural end (for SoundDone); a later stop, play, seek or load clears it.
  bool takeEnded();
  MeterTap& tap() { return tap_; }

  // --- feeder ------------------------------------------------------------------------------
  // Fills the ring up to its target (or `maxBlocks` more regardless, for the first blocks of a
  // play or seek). Returns true when it produced anything.
  bool feed(int maxBlocks = int(BlockRing::kFillTarget), bool beyondTarget = false);

  // --- audio callback ----------------------------------------------------------------------
  // Adds this player's sound into `mix` (stereo at the mix rate). No allocation, no locks.
  // `feedInline`: a stepped device runs the feeder here when the ring runs dry (tests only).
  void renderAdd(float* mix, int frames, bool feedInline = false) noexcept;
  uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

private:
  enum class Pull { Got, Wrapped, End };
  // Stops producing and leaves the player in `next` at position 0.
  void haltLocked(State next);
  void restartLocked(int64_t from);
  bool fillBlock(Block& b);
  Pull decodeMore();
  bool needsStretch() const;
  void configureStretchLocked();
  void applyShaping(float* data, int frames);
  void tapMeters(const float* data, int frames, float gain) noexcept;
  double sourcePerOutputFrame() const;

  const int mixRate_;
  mutable std::mutex m_;

  // Guarded by m_ (UI and feeder).
  std::unique_ptr<audio::Decoder> decoder_;
  QString path_;
  int channels_ = 0;
  int64_t from_ = 0, to_ = 0, decodePos_ = 0;
  int loopsLeft_ = 0;  // further passes; < 0 = endless
  bool producing_ = false;
  std::function<void()> onProducing_;
  bool sourceDone_ = false;
  uint32_t produceGen_ = 0;
  double outSource_ = 0;  // source position of the next frame to leave the pending queue
  std::vector<float> decoded_, stereo_, pending_;
  size_t pendingRead_ = 0;
  dsp::TimeStretch stretch_;
  bool stretching_ = false;
  double tempo_ = 1, pitch_ = 1, rate_ = 1;
  dsp::Equalizer eq_;
  std::array<double, dsp::Equalizer::kMaxBands> bandGain_{};
  std::array<bool, dsp::Equalizer::kMaxBands> bandMade_{};
  std::array<std::unique_ptr<dsp::Processor>, dsp::kStandardEffectCount> effects_;
  int64_t stopPos_ = 0;

  // Shared with the audio callback.
  BlockRing ring_;
  std::atomic<int> state_{int(State::Empty)};
  std::atomic<uint32_t> gen_{0};
  std::atomic<float> gain_{1.0f};
  std::atomic<int64_t> heard_{0};
  std::atomic<int64_t> duration_{0};
  std::atomic<int> sourceRate_{0};
  std::atomic<bool> ended_{false};
  std::atomic<uint64_t> underruns_{0};
  int readOffset_ = 0;  // audio callback only
  MeterTap tap_;

  // The fader's ramp: set by the UI thread under fadeM_, copied by the audio callback when it can
  // take the lock without waiting (it never waits).
  struct Ramp {
    float from = 1.0f, to = 1.0f;
    int64_t start = 0, length = 0;
    float at(int64_t frame) const {
      if (frame <= start) return length > 0 ? from : to;
      if (frame >= start + length) return to;
      return from + (to - from) * float(double(frame - start) / double(length));
    }
  };
  mutable std::mutex fadeM_;
  Ramp fadeSet_;
  std::atomic<uint32_t> fadeSerial_{0};
  Ramp fadeUse_;              // audio callback only
  uint32_t fadeUsedSerial_ = 0;  // audio callback only
  std::atomic<int64_t> rendered_{0};
};

}  // namespace player
