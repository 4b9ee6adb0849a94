/*
 * Turns one sound into mixed output in two stages joined by a ring of blocks. The feeding stage,
 * guarded by m_, decodes, converts to stereo, stretches if needed, shapes the sound with equalizer
 * and effects, and writes blocks; the callback stage adds them to the mix with volume and fade.
 * Each block carries a generation number, and load, play, stop, close and a seek during playback
 * raise the current one, so the callback discards outdated blocks itself and no other thread
 * empties the ring. A sound must be loaded before it can play, and the callback reports its end
 * through ended_, which takeEnded collects.
 */
#include "components/player/Player.h"

#include "components/player/Amp3djErrors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace player {

namespace {

// Frames asked from the decoder at a time. decoded_ and stereo_ are sized by it in load, so a read
// must not ask for more.
constexpr int64_t kDecodeChunk = 1024;
// Stands for the end of a sound of unknown length, until the decoder runs dry and decodeMore puts
// the real end in its place.
constexpr int64_t kNoEnd = std::numeric_limits<int64_t>::max();

// A factor from a percent change (+50 = 1.5); 0 when the change leaves nothing to play.
double factorOf(double percentChange) {
  // Valid factors run from 0.05 (-95 percent) to 20 (+1900 percent), so 0 is free to mean refusal;
  // a NaN or infinite change is refused too.
  const double f = 1.0 + percentChange / 100.0;
  return std::isfinite(f) && f >= 0.05 && f <= 20.0 ? f : 0.0;
}

}  // namespace

Player::Player(int mixRate) : mixRate_(mixRate) {
  eq_.prepare(mixRate_, Block::kChannels);
  pending_.reserve(size_t(64 * 1024) * Block::kChannels);
}

Player::~Player() = default;

// ---------------------------------------------------------------------------------------------
// UI thread

int Player::load(const QString& path) {
  int error = 0;
  auto decoder = audio::Decoder::open(path, &error);
  if (!decoder) return ErrInvalidFile;
  return load(std::move(decoder), path);
}

int Player::load(std::unique_ptr<audio::Decoder> decoder, const QString& path) {
  // The reference stays good after the move into decoder_ below, since the move changes the owner
  // and not the decoder object.
  const audio::StreamInfo& info = decoder->info();
  if (info.sampleRate <= 0 || info.channels <= 0) return ErrInvalidSoundFormat;

  std::lock_guard lock(m_);
  producing_ = false;
  // Blocks of the previous sound may still lie in the ring; the new generation makes renderAdd
  // drop them.
  gen_.fetch_add(1, std::memory_order_acq_rel);
  state_.store(int(State::Stopped), std::memory_order_release);
  decoder_ = std::move(decoder);
  path_ = path;
  channels_ = info.channels;
  decoded_.assign(size_t(kDecodeChunk) * size_t(channels_), 0.0f);
  stereo_.assign(size_t(kDecodeChunk) * Block::kChannels, 0.0f);
  sourceRate_.store(info.sampleRate, std::memory_order_release);
  // An unknown length is kept as 0, which play and seek read as "no limit known".
  duration_.store(std::max<int64_t>(info.frames, 0), std::memory_order_release);
  heard_.store(0, std::memory_order_release);
  ended_.store(false);
  stretch_.prepare(info.sampleRate, Block::kChannels);
  // Marked as out of use so that configureStretchLocked clears the stretcher if the new sound
  // needs it.
  stretching_ = false;
  configureStretchLocked();
  return Ok;
}

int Player::play(int64_t from, int64_t to, int loops) {
  if (!hasSound()) return ErrNoSoundLoaded;
  const int64_t duration = durationFrames();
  const int64_t end = duration > 0 ? duration : kNoEnd;
  from = std::max<int64_t>(from, 0);
  // From the very end: nothing to hear, and the end is reported at once.
  if (duration > 0 && from > duration) return ErrOutOfRange;
  if (to <= from || to > end) to = end;
  {
    std::lock_guard lock(m_);
    from_ = from;
    to_ = to;
    // Counts the repeats still to come: loops 1 gives 0 (play once), 3 gives 2, and 0 or less
    // gives -1, which decodeMore never counts down.
    loopsLeft_ = loops <= 0 ? -1 : loops - 1;
    restartLocked(from);
    // Set last, when the decoder already stands at the new place and the new generation is out.
    state_.store(int(State::Playing), std::memory_order_release);
  }
  feed(2, true);  // the first blocks are ready before the device asks
  return Ok;
}

int Player::pause() {
  int playing = int(State::Playing);
  // Exchanged only from Playing, so a sound the callback has just ended is not turned into a
  // paused one. The result is Ok either way.
  state_.compare_exchange_strong(playing, int(State::Paused));
  return Ok;
}

int Player::resume() {
  int paused = int(State::Paused);
  state_.compare_exchange_strong(paused, int(State::Playing));
  return Ok;
}

// The caller holds m_. Production stops first, then the raised generation invalidates what is
// already in the ring.
void Player::haltLocked(State next) {
  producing_ = false;
  gen_.fetch_add(1, std::memory_order_acq_rel);
  state_.store(int(next), std::memory_order_release);
  heard_.store(0, std::memory_order_release);
  ended_.store(false);
}

int Player::stop() {
  if (!hasSound()) return Ok;
  std::lock_guard lock(m_);
  haltLocked(State::Stopped);
  return Ok;
}

int Player::close() {
  if (!hasSound()) return Ok;
  std::lock_guard lock(m_);
  haltLocked(State::Empty);
  decoder_.reset();
  path_.clear();
  duration_.store(0, std::memory_order_release);
  return Ok;
}

int Player::seek(int64_t frame) {
  if (!hasSound()) return ErrNoSoundLoaded;
  const int64_t duration = durationFrames();
  if (frame < 0 || (duration > 0 && frame > duration)) return ErrOutOfRange;
  const State s = state();
  // Playing or paused, the sound is produced anew from the frame and keeps its state. Otherwise
  // only the shown position moves and nothing is decoded.
  if (s == State::Playing || s == State::Paused) {
    {
      std::lock_guard lock(m_);
      // A target at or behind the range's end lifts that end to the end of the sound: with a range
      // of 1000 to 5000, a seek to 6000 plays on to the end. Start and remaining loops stay, so a
      // later wrap still returns to 1000.
      if (frame >= to_) to_ = duration > 0 ? duration : kNoEnd;
      restartLocked(frame);
    }
    feed(2, true);
    return Ok;
  }
  std::lock_guard lock(m_);
  state_.store(int(State::Stopped), std::memory_order_release);
  heard_.store(frame, std::memory_order_release);
  ended_.store(false);
  return Ok;
}

void Player::setFade(float from, float to, int64_t delayFrames, int64_t lengthFrames) {
  std::lock_guard lock(fadeM_);
  // The ramp is placed on the rendered_ clock, which counts only frames really mixed, so a pause
  // or an underrun holds the fade instead of letting it run on.
  fadeSet_ = Ramp{from, to, rendered_.load(std::memory_order_acquire) + std::max<int64_t>(0, delayFrames),
                  std::max<int64_t>(0, lengthFrames)};
  // Raised under fadeM_ after the ramp is written; the callback compares this number to notice a
  // new ramp.
  fadeSerial_.fetch_add(1, std::memory_order_acq_rel);
}

float Player::fadeLevel() const {
  std::lock_guard lock(fadeM_);
  return fadeSet_.at(rendered_.load(std::memory_order_acquire));
}

bool Player::fadeFinished() const {
  std::lock_guard lock(fadeM_);
  return rendered_.load(std::memory_order_acquire) >= fadeSet_.start + fadeSet_.length;
}

int Player::setVolume(double percent) {
  // Written as a negated range so that NaN is refused as well.
  if (!(percent >= 0 && percent <= 100)) return ErrOutOfRange;
  gain_.store(float(percent) / 100.0f, std::memory_order_relaxed);
  return Ok;
}

int Player::setTempo(double percentChange) {
  const double f = factorOf(percentChange);
  if (f == 0) return ErrTempo;
  std::lock_guard lock(m_);
  // Blocks already in the ring keep the old tempo; the change is heard once they are played.
  tempo_ = f;
  configureStretchLocked();
  return Ok;
}

int Player::setPitch(double percentChange) {
  const double f = factorOf(percentChange);
  if (f == 0) return ErrPitch;
  std::lock_guard lock(m_);
  pitch_ = f;
  configureStretchLocked();
  return Ok;
}

int Player::setRate(double percentChange) {
  const double f = factorOf(percentChange);
  if (f == 0) return ErrPlaybackRate;
  std::lock_guard lock(m_);
  rate_ = f;
  configureStretchLocked();
  return Ok;
}

int Player::createBand(int band, double centreHz, double bandwidthSemitones) {
  if (band < 0 || band >= dsp::Equalizer::kMaxBands) return ErrEqualizerBand;
  // The centre must lie below half the mix rate: under 22050 Hz at 44100.
  if (!(centreHz > 0 && centreHz < mixRate_ / 2.0) || !(bandwidthSemitones > 0)) return ErrOutOfRange;
  std::lock_guard lock(m_);
  eq_.createBand(band, centreHz, bandwidthSemitones, bandGain_[size_t(band)]);
  bandMade_[size_t(band)] = true;
  return Ok;
}

int Player::setBandGain(int band, double gainDb) {
  if (band < 0 || band >= dsp::Equalizer::kMaxBands) return ErrEqualizerBand;
  if (!std::isfinite(gainDb) || std::abs(gainDb) > 60) return ErrOutOfRange;
  std::lock_guard lock(m_);
  bandGain_[size_t(band)] = gainDb;  // kept for a band made later
  if (bandMade_[size_t(band)]) eq_.setGain(band, gainDb);
  return Ok;
}

int Player::enableEffect(int effect, bool on) {
  if (effect < 0 || effect >= dsp::kStandardEffectCount) return ErrDmoUnavailable;
  std::unique_ptr<dsp::Processor> p;
  if (on) {
    // Built and prepared before m_ is taken, so the feeder does not wait for it.
    p = dsp::makeStandardEffect(effect);
    if (!p) return ErrDmoUnavailable;
    p->prepare(mixRate_, Block::kChannels);
  }
  std::lock_guard lock(m_);
  if (on && effects_[size_t(effect)]) return Ok;  // already on: keep its state
  // When switching off, p is empty and receives the old effect. Since p was declared before the
  // lock, the effect is destroyed after m_ is released.
  std::swap(effects_[size_t(effect)], p);
  return Ok;
}

bool Player::effectEnabled(int effect) const {
  if (effect < 0 || effect >= dsp::kStandardEffectCount) return false;
  std::lock_guard lock(m_);
  return effects_[size_t(effect)] != nullptr;
}

int64_t Player::positionFrames() const {
  return hasSound() ? heard_.load(std::memory_order_acquire) : -1;
}

QString Player::path() const {
  std::lock_guard lock(m_);
  return path_;
}

// The exchange lets each end be reported once, and the state check discards one that a new start
// has overtaken.
bool Player::takeEnded() { return ended_.exchange(false) && state() == State::Ended; }

// ---------------------------------------------------------------------------------------------
// Feeder

void Player::restartLocked(int64_t from) {
  // The caller holds m_ and has a decoder loaded. Everything that remembers earlier audio (pending
  // frames, stretcher, equalizer, effects) is emptied below, or a tail of the old place would
  // sound at the new one.
  gen_.fetch_add(1, std::memory_order_acq_rel);
  produceGen_ = gen_.load(std::memory_order_acquire);
  decoder_->seek(from);
  decodePos_ = from;
  outSource_ = double(from);
  pending_.clear();
  pendingRead_ = 0;
  stretch_.clear();
  eq_.reset();
  for (auto& e : effects_)
    if (e) e->reset();
  sourceDone_ = false;
  producing_ = true;
  if (onProducing_) onProducing_();
  heard_.store(from, std::memory_order_release);
  ended_.store(false);
}

// Makes blocks until maxBlocks, a full ring or, unless beyondTarget is set, the fill target. False
// means nothing was made, which renderAdd counts as an underrun. Nothing is produced after a last
// block until the next restart.
bool Player::feed(int maxBlocks, bool beyondTarget) {
  std::lock_guard lock(m_);
  if (!producing_ || !decoder_) return false;
  int made = 0;
  while (made < maxBlocks && (beyondTarget || ring_.filled() < BlockRing::kFillTarget)) {
    Block* b = ring_.writable();
    if (!b) break;
    fillBlock(*b);
    ring_.commitWrite();
    ++made;
    if (b->last) {
      producing_ = false;
      break;
    }
  }
  return made > 0;
}

bool Player::needsStretch() const {
  // Differing sample rates alone are enough, because the stretcher also does the resampling.
  return tempo_ != 1.0 || pitch_ != 1.0 || rate_ != 1.0 || sourceRate_.load() != mixRate_;
}

double Player::sourcePerOutputFrame() const {
  if (!stretching_) return 1.0;
  // Pitch is missing because it leaves the duration alone. A 44100 Hz file at a 48000 Hz mix with
  // tempo 1.5 uses 0.91875 * 1.5 = 1.378 source frames per output frame.
  return double(sourceRate_.load()) / mixRate_ * tempo_ * rate_;
}

void Player::configureStretchLocked() {
  const bool need = needsStretch();
  if (need) {
    // Cleared only when it comes into use; a change of settings while it runs keeps the audio it
    // holds.
    if (!stretching_) stretch_.clear();
    stretch_.setTempo(tempo_);
    stretch_.setPitch(pitch_);
    // The rate also carries the conversion from the file's rate to the mix rate.
    stretch_.setRate(rate_ * double(std::max(1, sourceRate_.load())) / mixRate_);
  }
  stretching_ = need;
}

bool Player::fillBlock(Block& b) {
  b.frames = 0;
  b.last = false;
  b.generation = produceGen_;
  // Start and end in source frames travel with the block, so the callback can work out the
  // position without knowing tempo or rate.
  b.sourceStart = std::llround(outSource_);
  const double step = sourcePerOutputFrame();
  bool wrapAfter = false;
  while (b.frames < Block::kFrames) {
    const size_t avail = (pending_.size() - pendingRead_) / Block::kChannels;
    if (avail == 0) {
      pending_.clear();
      pendingRead_ = 0;
      const Pull p = decodeMore();
      if (p == Pull::End) {
        b.last = true;
        break;
      }
      if (p == Pull::Wrapped) {
        // A block never spans a loop's seam, as its source range must run forward. One with frames
        // in it closes short here; an empty one simply begins at from_.
        if (b.frames > 0) {
          wrapAfter = true;
          break;
        }
        outSource_ = double(from_);
        b.sourceStart = from_;
      }
      continue;
    }
    const int n = int(std::min<size_t>(avail, size_t(Block::kFrames - b.frames)));
    std::memcpy(b.data + size_t(b.frames) * Block::kChannels, pending_.data() + pendingRead_,
                size_t(n) * Block::kChannels * sizeof(float));
    pendingRead_ += size_t(n) * Block::kChannels;
    b.frames += n;
    outSource_ += n * step;
  }
  b.sourceEnd = b.last ? to_ : std::llround(outSource_);
  if (b.last && to_ == kNoEnd) b.sourceEnd = decodePos_;
  // Only after sourceEnd is taken, so this block still ends at the seam and the next starts at the
  // loop's beginning.
  if (wrapAfter) outSource_ = double(from_);
  applyShaping(b.data, b.frames);
  return b.frames > 0 || b.last;
}

// Got means pending_ has grown, Wrapped that the decoder went back to from_ with nothing added,
// End that the range and its loops are used up.
Player::Pull Player::decodeMore() {
  for (;;) {
    if (sourceDone_) return Pull::End;
    const int64_t want = std::min<int64_t>(kDecodeChunk, to_ - decodePos_);
    if (want <= 0) {
      // An empty range must not wrap, or it would do so forever. This also ends a sound whose very
      // first read fails, since to_ is then cut back to from_.
      if (loopsLeft_ != 0 && to_ > from_) {
        if (loopsLeft_ > 0) --loopsLeft_;
        decoder_->seek(from_);
        decodePos_ = from_;
        return Pull::Wrapped;
      }
      sourceDone_ = true;
      if (!stretching_) return Pull::End;
      // Pushes out the tail the stretcher still holds; it is collected below, and the next call
      // returns End.
      stretch_.finish();
    } else {
      const int64_t n = decoder_->read(decoded_.data(), want);
      if (n <= 0) {
        // The file ends (or fails) before the range does: its end is here.
        to_ = decodePos_;
        // Corrects an unknown or too long duration: 100000 frames announced but 90000 read gives
        // 90000. The loop then handles the new end like any other, wrapping if loops remain.
        if (duration_.load() <= 0 || duration_.load() > decodePos_) duration_.store(decodePos_);
        continue;
      }
      for (int64_t i = 0; i < n; ++i) {
        const float* in = decoded_.data() + i * channels_;
        stereo_[size_t(i) * 2] = in[0];
        // Mono goes to both sides; of more than two channels only the first two are heard.
        stereo_[size_t(i) * 2 + 1] = channels_ > 1 ? in[1] : in[0];
      }
      decodePos_ += n;
      if (!stretching_) {
        pending_.insert(pending_.end(), stereo_.begin(), stereo_.begin() + n * Block::kChannels);
        return Pull::Got;
      }
      stretch_.put(stereo_.data(), n);
    }
    const int64_t ready = stretch_.ready();
    if (ready > 0) {
      const size_t at = pending_.size();
      pending_.resize(at + size_t(ready) * Block::kChannels);
      const int64_t got = stretch_.receive(pending_.data() + at, ready);
      pending_.resize(at + size_t(got) * Block::kChannels);
      if (got > 0) return Pull::Got;
    }
    if (sourceDone_) return Pull::End;
  }
}

void Player::applyShaping(float* data, int frames) {
  if (frames <= 0) return;
  if (eq_.bandCount() > 0) eq_.process(data, frames);
  for (auto& e : effects_)
    if (e) e->process(data, frames);
}

// ---------------------------------------------------------------------------------------------
// Audio callback

void Player::renderAdd(float* mix, int frames, bool feedInline) noexcept {
  uint32_t gen = gen_.load(std::memory_order_acquire);
  if (state_.load(std::memory_order_acquire) != int(State::Playing)) {
    // Drop what a stop left behind, so the next play starts on an empty ring.
    for (Block* b = ring_.readable(); b && b->generation != gen; b = ring_.readable()) {
      ring_.commitRead();
      readOffset_ = 0;
    }
    return;
  }
  const float gain = gain_.load(std::memory_order_relaxed);
  const uint32_t serial = fadeSerial_.load(std::memory_order_acquire);
  // The callback never waits for the fade lock. If it is taken, the old ramp serves this call and
  // the still differing serial makes the next call try again.
  if (serial != fadeUsedSerial_ && fadeM_.try_lock()) {
    fadeUse_ = fadeSet_;
    fadeUsedSerial_ = fadeSerial_.load(std::memory_order_relaxed);
    fadeM_.unlock();
  }
  int64_t clock = rendered_.load(std::memory_order_relaxed);
  // Only an instant ramp to full level counts as no fade. Any other stays on the ramp path even
  // after it has run out.
  const bool ramping = !(fadeUse_.length == 0 && fadeUse_.to == 1.0f);
  int done = 0;
  while (done < frames) {
    Block* b = ring_.readable();
    if (!b) {
      // With feedInline the missing blocks are made here, under m_. Otherwise the rest of the mix
      // is left untouched, and position and fade clock stand still.
      if (feedInline && feed(2)) continue;
      underruns_.fetch_add(1, std::memory_order_relaxed);
      break;
    }
    if (b->generation != gen) {
      // The generation may have risen since this call began, so it is read again before judging;
      // otherwise fresh blocks would be dropped.
      gen = gen_.load(std::memory_order_acquire);
      if (b->generation != gen) {  // left over from before a stop, play or seek
        ring_.commitRead();
        readOffset_ = 0;
        continue;
      }
    }
    // This is 0 for an empty last block, which passes through without sound and still reaches the
    // end handling below.
    const int n = std::min(frames - done, b->frames - readOffset_);
    const float* src = b->data + size_t(readOffset_) * Block::kChannels;
    float* dst = mix + size_t(done) * Block::kChannels;
    if (ramping) {
      for (int i = 0; i < n; ++i) {
        const float g = gain * fadeUse_.at(clock + i);
        dst[i * 2] += src[i * 2] * g;
        dst[i * 2 + 1] += src[i * 2 + 1] * g;
      }
      tapMeters(src, n, gain * fadeUse_.at(clock));
    } else {
      for (int i = 0; i < n * Block::kChannels; ++i) dst[i] += src[i] * gain;
      tapMeters(src, n, gain);
    }
    clock += n;
    rendered_.store(clock, std::memory_order_release);
    readOffset_ += n;
    done += n;
    const int64_t span = b->sourceEnd - b->sourceStart;
    // Interpolates within the block: source 1000 to 1500 over 400 frames with 200 read gives 1000
    // + 500 * 200 / 400 = 1250.
    heard_.store(b->sourceStart + (b->frames ? span * readOffset_ / b->frames : 0), std::memory_order_release);
    if (readOffset_ >= b->frames) {
      // Copied before commitRead, which hands the slot back for writing.
      const bool last = b->last;
      const int64_t end = b->sourceEnd;
      ring_.commitRead();
      readOffset_ = 0;
      if (last) {
        heard_.store(end, std::memory_order_release);
        int playing = int(State::Playing);
        // Only a sound still playing becomes Ended, so a stop made in the meantime stands and no
        // end is reported.
        if (state_.compare_exchange_strong(playing, int(State::Ended))) ended_.store(true);
        break;
      }
    }
  }
}

// Measures the sound as heard, after volume and fade. The scope gets the mean of both sides, and a
// stored peak is only ever raised here.
void Player::tapMeters(const float* data, int frames, float gain) noexcept {
  float peak[2] = {0, 0};
  uint32_t w = tap_.scopeWrite.load(std::memory_order_relaxed);
  for (int i = 0; i < frames; ++i) {
    const float l = data[i * 2] * gain, r = data[i * 2 + 1] * gain;
    peak[0] = std::max(peak[0], std::abs(l));
    peak[1] = std::max(peak[1], std::abs(r));
    tap_.scope[w++ % MeterTap::kScope].store(0.5f * (l + r), std::memory_order_relaxed);
  }
  tap_.scopeWrite.store(w, std::memory_order_release);
  for (int c = 0; c < 2; ++c)
    if (peak[c] > tap_.peak[c].load(std::memory_order_relaxed)) tap_.peak[c].store(peak[c], std::memory_order_relaxed);
}

}  // namespace player
