#pragma once
// Sound capture: an input of the sound server, or a sink's monitor for loopback (what the sink
// plays). Captured blocks go to a CaptureTarget on the server connection's thread.
#include "components/audio/device/OutputDevice.h"
#include <QString>
#include <memory>

namespace audio {

class CaptureTarget {
public:
  virtual ~CaptureTarget() = default;
  // Interleaved float samples in the device's format. No allocation, no long locks.
  virtual void captured(const float* interleaved, int frames) noexcept = 0;
};

class InputDevice {
public:
  virtual ~InputDevice() = default;
  virtual const AudioFormat& format() const = 0;
  virtual const QString& sourceName() const = 0;
  // How much sound the server hands over at once, for the next start(): a reader that looks
  // only every so often asks for about that much, and the device wakes less often.
  virtual void setFragmentMs(int ms) { (void)ms; }
  // For a reader that keeps 16 bits anyway: the sound comes from the server as 16-bit samples
  // (half the data to move), still handed over as float.
  virtual void setSixteenBits(bool on) { (void)on; }
  virtual bool start(CaptureTarget* target) = 0;
  // Returns after the last captured() call.
  virtual void stop() = 0;
  virtual int64_t framesCaptured() const = 0;
  // True once the device has gone away during the capture (unplugged, its sink unloaded): it
  // delivers nothing more.
  virtual bool lost() const { return false; }
};

// Opens the capture source `source` (a name from listInputDevices(); empty = the server's
// default source; "<sink>.monitor" records what that sink plays). nullptr with an Error in
// *error: NoServer when no server answers, BadArgument for a format no device takes. A source
// that is not there shows at start() (false). The capture stays on its source: when the source
// goes away the device reports lost() instead of moving to another.
std::unique_ptr<InputDevice> openInput(const QString& source, const AudioFormat& format, int* error = nullptr);

}  // namespace audio
