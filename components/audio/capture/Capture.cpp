/*
 * Owns an input device from start to stop and passes its samples to a reader through the ring. The
 * device's side writes in captured() and the reader takes out in read(), both turning frames into
 * samples by the channel count. The ring outlives the device, so frames that came before stop()
 * can still be read.
 */
#include "components/audio/capture/Capture.h"

#include "components/audio/Decoder.h"

namespace audio {

Capture::Capture(const AudioFormat& format, int64_t ringFrames)
    : format_(format), ring_(size_t(std::max<int64_t>(ringFrames, 1)) * size_t(std::max(format.channels, 1))) {}

Capture::~Capture() { stop(); }

int Capture::start(const QString& source, const InputFactory& open) {
  if (device_) return Busy;
  int error = Ok;
  std::unique_ptr<InputDevice> device = open ? open(source, format_, &error) : openInput(source, format_, &error);
  if (!device) return error < 0 ? error : int(NoServer);
  if (fragmentMs_ > 0) device->setFragmentMs(fragmentMs_);
  device->setSixteenBits(sixteen_);
  // device_ is set only once the device runs, so a failed start leaves the object ready for
  // another.
  if (!device->start(this)) return NoDevice;
  device_ = std::move(device);
  return Ok;
}

void Capture::stop() {
  if (!device_) return;
  device_->stop();  // returns after the last captured() call
  device_.reset();
}

int64_t Capture::read(float* interleaved, int64_t maxFrames) {
  const size_t ch = size_t(format_.channels);
  return int64_t(ring_.read(interleaved, size_t(maxFrames) * ch) / ch);
}

void Capture::captured(const float* interleaved, int frames) noexcept {
  ring_.write(interleaved, size_t(frames) * size_t(format_.channels));
  arrived_.fetch_add(frames, std::memory_order_relaxed);
}

}  // namespace audio
