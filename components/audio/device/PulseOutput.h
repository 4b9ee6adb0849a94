#pragma once
// Real sound: one playback stream on the PulseAudio server, fed from the stream's write callback.
#include "components/audio/device/OutputDevice.h"
#include "components/audio/device/PulseConnection.h"
#include <QString>
#include <atomic>
#include <memory>

namespace audio {

class PulseOutput : public OutputDevice {
public:
  // `sinkName` empty = the server's default sink. nullptr when the server or the sink refuses.
  static std::unique_ptr<PulseOutput> open(const AudioFormat& format, const QString& sinkName);
  ~PulseOutput() override;

  Kind kind() const override { return Kind::Pulse; }
  const AudioFormat& format() const override { return format_; }
  bool start(RenderSource* source) override;
  void stop() override;
  void setResting(bool resting) override;
  int64_t framesRendered() const override { return rendered_.load(std::memory_order_relaxed); }
  bool lost() const override { return lost_.load(std::memory_order_acquire); }

private:
  PulseOutput() = default;
  static void onWrite(pa_stream* s, size_t bytes, void* self);
  static void onState(pa_stream* s, void* self);
  void write(size_t bytes);
  bool connectStream();

  AudioFormat format_;
  QString sink_;
  std::unique_ptr<PulseConnection> conn_;
  pa_stream* stream_ = nullptr;
  RenderSource* source_ = nullptr;
  std::atomic<int64_t> rendered_{0};
  std::atomic<bool> lost_{false};
  bool resting_ = false;
};

}  // namespace audio
