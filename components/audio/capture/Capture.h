#pragma once
// One capture from an input of the sound server, the one capture path of the suite: the
// device's thread only copies what it captures into a lock-free ring; the UI thread reads it
// out. The editor's recording and the capture object both record through it.
#include "components/audio/capture/CaptureRing.h"
#include "components/audio/device/InputDevice.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace audio {

class Capture : public CaptureTarget {
public:
  using InputFactory = std::function<std::unique_ptr<InputDevice>(const QString& source, const AudioFormat& format,
                                                                  int* error)>;

  // The ring holds `ringFrames` frames: what may arrive while the reader is busy elsewhere.
  Capture(const AudioFormat& format, int64_t ringFrames);
  ~Capture() override;
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // Opens `source` (a server name; empty = the default source) through `open` (openInput when
  // empty) and starts; 0 or a negative Error.
  int start(const QString& source, const InputFactory& open = {});
  // For the next start: the reader looks about every `ms` (InputDevice::setFragmentMs).
  void setFragmentMs(int ms) { fragmentMs_ = ms; }
  // For the next start: the reader keeps 16 bits (InputDevice::setSixteenBits).
  void setSixteenBits(bool on) { sixteen_ = on; }
  // Stops the device; returns after its last delivery. What arrived stays readable.
  void stop();

  // Up to `maxFrames` frames of what arrived, oldest first; returns the frames read.
  int64_t read(float* interleaved, int64_t maxFrames);
  int64_t available() const { return int64_t(ring_.available()) / format_.channels; }

  const AudioFormat& format() const { return format_; }
  bool running() const { return device_ != nullptr; }
  // The device went away while capturing.
  bool lost() const { return device_ && device_->lost(); }
  // Frames delivered by the device since start (also those the ring had to drop).
  int64_t arrived() const { return arrived_.load(std::memory_order_relaxed); }
  uint64_t droppedFrames() const { return ring_.dropped() / uint64_t(format_.channels); }

  void captured(const float* interleaved, int frames) noexcept override;

private:
  AudioFormat format_;
  CaptureRing ring_;
  std::atomic<int64_t> arrived_{0};
  int fragmentMs_ = 0;  // 0 = the device's own
  bool sixteen_ = false;
  std::unique_ptr<InputDevice> device_;
};

}  // namespace audio
