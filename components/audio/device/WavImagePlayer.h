#pragma once
// Plays a complete WAV file held in memory (PCM 8/16/24/32-bit or 32-bit float), once or looped,
// on the default output. Playback is asynchronous; the player keeps its own copy of the samples.
// With no sound server it plays on the clocked null device; it never blocks at exit.
#include <QByteArray>
#include <memory>

namespace audio {

class WavImagePlayer {
public:
  WavImagePlayer();
  ~WavImagePlayer();
  WavImagePlayer(const WavImagePlayer&) = delete;
  WavImagePlayer& operator=(const WavImagePlayer&) = delete;

  // Stops what plays and starts `image`. False when the image is not a WAV we can play or no
  // device can be opened (nothing plays then).
  bool play(const QByteArray& image, bool loop);
  void stop();
  // True until a non-looped image has been played to its end or stop() is called.
  bool isPlaying() const;

private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace audio
