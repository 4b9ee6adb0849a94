// Capture through a PulseAudio record stream.
#include "components/audio/Decoder.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/device/InputDevice.h"
#include "components/audio/device/PulseConnection.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace audio {

namespace {

constexpr int kFragmentMs = 20;  // unless the reader asks for more

// Records from one source over its own connection. start() opens a stream and waits until it is
// ready; from then on onRead() passes sound to the target on the loop thread, until stop() closes
// the stream. The loop's lock guards the stream, as callbacks run while it is held.
class PulseInput : public InputDevice {
public:
  PulseInput(std::unique_ptr<PulseConnection> conn, const AudioFormat& f, QString source)
      : conn_(std::move(conn)), format_(f), source_(std::move(source)) {}
  // The stream must go before conn_, whose loop and context it uses.
  ~PulseInput() override { stop(); }

  const AudioFormat& format() const override { return format_; }
  const QString& sourceName() const override { return source_; }
  int64_t framesCaptured() const override { return captured_.load(std::memory_order_relaxed); }
  bool lost() const override { return lost_.load(std::memory_order_relaxed); }
  void setFragmentMs(int ms) override { fragmentMs_ = std::clamp(ms, 1, 1000); }
  // Change this only between captures: onRead() also uses it to work out frame sizes, so it must
  // match the format the stream was opened with.
  void setSixteenBits(bool on) override { sixteen_ = on; }

  bool start(CaptureTarget* target) override {
    stop();
    // The target and counters are set before the stream exists, because onRead() can run before
    // start() has returned.
    target_ = target;
    captured_ = 0;
    lost_ = false;
    pa_sample_spec sampleFormat{sixteen_ ? PA_SAMPLE_S16LE : PA_SAMPLE_FLOAT32LE, uint32_t(format_.sampleRate),
                                uint8_t(format_.channels)};
    if (!pa().sample_spec_valid(&sampleFormat)) return false;
    PulseConnection::Lock lock(*conn_);
    stream_ = pa().stream_new(conn_->context(), "capture", &sampleFormat, nullptr);
    if (!stream_) return false;
    pa().stream_set_read_callback(stream_, onRead, this);
    pa().stream_set_state_callback(stream_, onState, this);
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    // Dividing before multiplying by the channels keeps the size to whole frames. At 44100 Hz, 20
    // ms is 882 frames: 7056 bytes for stereo float, 3528 for 16 bits.
    attr.fragsize = uint32_t(size_t(format_.sampleRate) * size_t(fragmentMs_) / 1000 * size_t(format_.channels) *
                             (sixteen_ ? sizeof(int16_t) : sizeof(float)));
    // These three concern playback only; -1 leaves them to the server.
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    const QByteArray name = source_.toUtf8();
    if (pa().stream_connect_record(stream_, name.isEmpty() ? nullptr : name.constData(), &attr,
                                 pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE)) < 0)
      return closeLocked(), false;
    for (;;) {
      const pa_stream_state_t st = pa().stream_get_state(stream_);
      // Only from here on does a failing stream count as lost; a failure while connecting is
      // reported by the false result instead.
      if (st == PA_STREAM_READY) return ready_ = true;
      if (!PA_STREAM_IS_GOOD(st)) return closeLocked(), false;
      // Releases the lock while asleep, so the loop thread can advance the stream; onState() wakes
      // it.
      pa().threaded_mainloop_wait(conn_->loop());
    }
  }

  void stop() override {
    if (!stream_) return;
    // Once the lock is held no captured() call is in progress, and none follows after
    // closeLocked(). For the same reason captured() must not call stop(): the loop thread may not
    // take this lock.
    PulseConnection::Lock lock(*conn_);
    closeLocked();
  }

private:
  // Needs the lock and a non-null stream_. The callbacks are removed first, so that the disconnect
  // is not taken by onState() for a lost device.
  void closeLocked() {
    pa().stream_set_read_callback(stream_, nullptr, nullptr);
    pa().stream_set_state_callback(stream_, nullptr, nullptr);
    pa().stream_disconnect(stream_);
    pa().stream_unref(stream_);
    stream_ = nullptr;
    ready_ = false;
  }
  static void onState(pa_stream* s, void* self) {
    auto* in = static_cast<PulseInput*>(self);
    if (in->ready_ && !PA_STREAM_IS_GOOD(pa().stream_get_state(s))) in->lost_ = true;
    // Signals on every state change, since start() may be waiting for either success or failure.
    pa().threaded_mainloop_signal(in->conn_->loop(), 0);
  }
  static void onRead(pa_stream* s, size_t, void* self) {
    auto* in = static_cast<PulseInput*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    const size_t ch = size_t(in->format_.channels);
    // Drains all that is queued. Zero bytes from peek means an empty buffer, which must not be
    // dropped.
    while (pa().stream_readable_size(s) > 0 && pa().stream_peek(s, &data, &bytes) == 0 && bytes > 0) {
      if (data) {  // a hole (data == nullptr) carries no sound
        const int frames = int(bytes / (ch * (in->sixteen_ ? sizeof(int16_t) : sizeof(float))));
        if (in->sixteen_) in->deliver16(static_cast<const int16_t*>(data), frames);
        else in->target_->captured(static_cast<const float*>(data), frames);
        // Holes are not counted, so framesCaptured() is the sound delivered, not the time elapsed.
        in->captured_.fetch_add(frames, std::memory_order_relaxed);
      }
      // Needed for holes too, or the next peek would return the same fragment again.
      pa().stream_drop(s);
    }
  }
  // Through a fixed buffer: nothing is allocated on the server's thread.
  void deliver16(const int16_t* x, int frames) {
    // The buffer holds 8192 samples, so stereo goes out in steps of 4096 frames: 10000 frames
    // arrive as 4096, 4096 and 1808.
    const int ch = format_.channels, step = int(converted_.size()) / ch;
    for (int done = 0; done < frames; done += step) {
      const int n = std::min(step, frames - done);
      fromPcm16(x + size_t(done) * size_t(ch), converted_.data(), int64_t(n) * ch);
      target_->captured(converted_.data(), n);
    }
  }

  std::unique_ptr<PulseConnection> conn_;
  AudioFormat format_;
  QString source_;
  int fragmentMs_ = kFragmentMs;
  bool sixteen_ = false;
  std::array<float, 8192> converted_{};
  pa_stream* stream_ = nullptr;
  CaptureTarget* target_ = nullptr;
  std::atomic<int64_t> captured_{0};
  bool ready_ = false;  // under the loop's lock
  std::atomic<bool> lost_{false};
};

}  // namespace

// Connects but opens no stream yet. Only non-positive values are refused here; start() returns
// false for other formats the server library rejects.
std::unique_ptr<InputDevice> openInput(const QString& source, const AudioFormat& format, int* error) {
  if (error) *error = Ok;
  if (format.sampleRate <= 0 || format.channels <= 0) {
    if (error) *error = BadArgument;
    return nullptr;
  }
  auto conn = PulseConnection::connect("audio-suite capture");
  if (!conn) {
    if (error) *error = NoServer;
    return nullptr;
  }
  return std::make_unique<PulseInput>(std::move(conn), format, source);
}

}  // namespace audio
