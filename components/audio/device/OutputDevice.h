#pragma once
// A sound output that pulls interleaved float samples from a RenderSource on its own clock.
// Back ends: the PulseAudio server (real sound), a clocked null device (silent, real time) and
// a file device (what would be heard, written to a WAV; real time or stepped by a test).
#include <cstdint>

namespace audio {

struct AudioFormat {
  int sampleRate = 44100;
  int channels = 2;
};

// Called on the device's thread (or, for a stepped file device, on the thread that steps it).
// render() must fill exactly `frames` frames (silence when it has nothing), allocate nothing
// and take no lock that another thread may hold for long.
class RenderSource {
public:
  virtual ~RenderSource() = default;
  virtual void render(float* interleaved, int frames) noexcept = 0;
};

class OutputDevice {
public:
  enum class Kind { Pulse, Null, File };
  // No render call ever asks for more frames than this.
  static constexpr int kMaxBlockFrames = 4096;

  virtual ~OutputDevice() = default;
  virtual Kind kind() const = 0;
  virtual const AudioFormat& format() const = 0;
  // Begins pulling from `source` (which must outlive stop()). False when the device cannot run.
  virtual bool start(RenderSource* source) = 0;
  // Returns after the last render call has finished; harmless when not started.
  virtual void stop() = 0;
  // Frames handed to the device since start().
  virtual int64_t framesRendered() const = 0;
  // Nothing to play for a while: a server stream is let go (no render calls, no wake-ups of the
  // server on its account) until resting ends. Other devices keep running.
  virtual void setResting(bool) {}
  // The sound server dropped the stream or the connection (it stopped or crashed): nothing is
  // pulled any more, and start() cannot help; open the device again.
  virtual bool lost() const { return false; }
  // True for a file device whose clock is stepped by the caller (tests): see FileOutput::advance.
  virtual bool isStepped() const { return false; }
};

}  // namespace audio
