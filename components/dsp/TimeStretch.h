#pragma once
// Tempo, pitch and rate through SoundTouch, as a stream: put() frames in, receive() frames out,
// finish() at the end of the input. Ratios are plain factors (1.2 = 20 % faster or higher):
//  - tempo: speed without changing the pitch (length / tempo),
//  - pitch: pitch without changing the length,
//  - rate: both together, as a tape played faster (length / rate, frequencies * rate).
// Not for the audio thread's inner loop: SoundTouch may allocate while it fills its buffers.
#include <cstdint>
#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace dsp {

class TimeStretch {
public:
  TimeStretch();
  ~TimeStretch();
  TimeStretch(const TimeStretch&) = delete;
  TimeStretch& operator=(const TimeStretch&) = delete;

  void prepare(int sampleRate, int channels);
  // Ratios outside 0.05..20 are held at the nearest end; non-finite or <= 0 mean 1.
  void setTempo(double ratio);
  void setPitch(double ratio);
  void setPitchSemitones(double semitones);
  void setRate(double ratio);
  double tempo() const { return tempo_; }
  double pitch() const { return pitch_; }
  double rate() const { return rate_; }
  // The speech setting (shorter sequences) sounds better on voice; off by default.
  void setSpeech(bool on);

  void put(const float* interleaved, int64_t frames);
  // Up to maxFrames ready frames into `out`; returns how many.
  int64_t receive(float* interleaved, int64_t maxFrames);
  int64_t ready() const;
  // No more input: what is still inside comes out (with some silence padding at the end).
  void finish();
  // Drops everything inside; the ratios stay.
  void clear();

  // Frames an input of `frames` becomes at the current ratios.
  int64_t outputLength(int64_t frames) const;

private:
  std::unique_ptr<soundtouch::SoundTouch> st_;
  int channels_ = 0;
  double tempo_ = 1, pitch_ = 1, rate_ = 1;
};

}  // namespace dsp
