#pragma once
// Playback of the WAV image from memory: asynchronous, once or looped, stopped on request. The
// player keeps its own copy of the image, so a new image never frees one that is still playing.
#include <QByteArray>
#include <memory>

namespace morquel {

class SoundOut {
public:
  virtual ~SoundOut() = default;
  // Results are not tested by the generator: a sound that cannot play stays silent.
  virtual void play(const QByteArray& wavImage, bool loop) = 0;
  virtual void stop() = 0;
};

// The device layer's in-memory WAV player (the null device when no sound server runs).
std::unique_ptr<SoundOut> makeDeviceSound();

}  // namespace morquel
