#include "components/dsp/TimeStretch.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {
double sane(double ratio) { return (std::isfinite(ratio) && ratio > 0) ? std::clamp(ratio, 0.05, 20.0) : 1.0; }
// SoundTouch counts in unsigned int: feed it in chunks. Smaller ones also spare it moving what
// it holds back in its buffers (a tenth of a tempo change's time at 64 Ki frames); the samples
// are the same whatever the size.
constexpr int64_t kChunk = 1 << 13;
}  // namespace

TimeStretch::TimeStretch() : st_(std::make_unique<soundtouch::SoundTouch>()) {}
TimeStretch::~TimeStretch() = default;

void TimeStretch::prepare(int sampleRate, int channels) {
  channels_ = std::clamp(channels, 1, int(SOUNDTOUCH_MAX_CHANNELS));
  st_->setSampleRate(uint(std::max(sampleRate, 1)));
  st_->setChannels(uint(channels_));
  st_->setTempo(tempo_);
  st_->setPitch(pitch_);
  st_->setRate(rate_);
  st_->clear();
}

void TimeStretch::setTempo(double ratio) {
  tempo_ = sane(ratio);
  st_->setTempo(tempo_);
}

void TimeStretch::setPitch(double ratio) {
  pitch_ = sane(ratio);
  st_->setPitch(pitch_);
}

void TimeStretch::setPitchSemitones(double semitones) {
  setPitch(std::isfinite(semitones) ? std::pow(2.0, semitones / 12) : 1.0);
}

void TimeStretch::setRate(double ratio) {
  rate_ = sane(ratio);
  st_->setRate(rate_);
}

void TimeStretch::setSpeech(bool on) {
  st_->setSetting(SETTING_SEQUENCE_MS, on ? 40 : 0);
  st_->setSetting(SETTING_SEEKWINDOW_MS, on ? 15 : 0);
  st_->setSetting(SETTING_OVERLAP_MS, on ? 8 : 8);
}

void TimeStretch::put(const float* x, int64_t frames) {
  for (int64_t done = 0; done < frames; done += kChunk) {
    int64_t n = std::min(kChunk, frames - done);
    st_->putSamples(x + done * channels_, uint(n));
  }
}

int64_t TimeStretch::receive(float* out, int64_t maxFrames) {
  int64_t got = 0;
  while (got < maxFrames) {
    uint n = st_->receiveSamples(out + got * channels_, uint(std::min(kChunk, maxFrames - got)));
    if (n == 0) break;
    got += n;
  }
  return got;
}

int64_t TimeStretch::ready() const { return st_->numSamples(); }

void TimeStretch::finish() { st_->flush(); }

void TimeStretch::clear() { st_->clear(); }

int64_t TimeStretch::outputLength(int64_t frames) const {
  return std::llround(double(frames) / (tempo_ * rate_));
}

}  // namespace dsp
