#include "components/audio/device/PulseOutput.h"

#include <algorithm>
#include <cstring>

namespace audio {

namespace {
// The server holds 100 ms: enough to ride out a busy machine without gaps, and Play still hands
// over its first block at the next request (every 20 ms at most).
constexpr int kTargetLatencyMs = 100;
constexpr int kRequestMs = 20;

size_t bytesFor(const AudioFormat& f, int ms) {
  return size_t(f.sampleRate) * ms / 1000 * f.channels * sizeof(float);
}
}  // namespace

std::unique_ptr<PulseOutput> PulseOutput::open(const AudioFormat& format, const QString& sinkName) {
  std::unique_ptr<PulseOutput> out(new PulseOutput);
  out->format_ = format;
  out->sink_ = sinkName;
  out->conn_ = PulseConnection::connect("audio-suite playback");
  if (!out->conn_) return nullptr;
  return out;
}

PulseOutput::~PulseOutput() { stop(); }

bool PulseOutput::start(RenderSource* source) {
  stop();
  source_ = source;
  rendered_ = 0;
  resting_ = false;
  return connectStream();
}

bool PulseOutput::connectStream() {
  lost_ = false;
  pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, uint32_t(format_.sampleRate), uint8_t(format_.channels)};
  if (!pa().sample_spec_valid(&sampleFormat)) return false;
  PulseConnection::Lock lock(*conn_);
  stream_ = pa().stream_new(conn_->context(), "playback", &sampleFormat, nullptr);
  if (!stream_) return false;
  pa().stream_set_write_callback(stream_, onWrite, this);
  pa().stream_set_state_callback(stream_, onState, this);
  pa_buffer_attr attr;
  attr.maxlength = uint32_t(-1);
  attr.tlength = uint32_t(bytesFor(format_, kTargetLatencyMs));
  // Start at the first write: with the default (a full buffer) the server may wait for more than
  // its first request asks for, and the stream stalls until a timing update.
  attr.prebuf = 0;
  attr.minreq = uint32_t(bytesFor(format_, kRequestMs));
  attr.fragsize = uint32_t(-1);
  const QByteArray sink = sink_.toUtf8();
  const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
  if (pa().stream_connect_playback(stream_, sink.isEmpty() ? nullptr : sink.constData(), &attr, flags, nullptr,
                                 nullptr) < 0) {
    pa().stream_unref(stream_);
    stream_ = nullptr;
    return false;
  }
  for (;;) {
    const pa_stream_state_t st = pa().stream_get_state(stream_);
    if (st == PA_STREAM_READY) return true;
    if (!PA_STREAM_IS_GOOD(st)) break;
    pa().threaded_mainloop_wait(conn_->loop());
  }
  pa().stream_set_write_callback(stream_, nullptr, nullptr);
  pa().stream_set_state_callback(stream_, nullptr, nullptr);
  pa().stream_disconnect(stream_);
  pa().stream_unref(stream_);
  stream_ = nullptr;
  return false;
}

void PulseOutput::stop() {
  if (!stream_) return;
  // Under the loop's lock no callback runs, and none runs for this stream afterwards.
  PulseConnection::Lock lock(*conn_);
  pa().stream_set_write_callback(stream_, nullptr, nullptr);
  pa().stream_set_state_callback(stream_, nullptr, nullptr);
  pa().stream_disconnect(stream_);
  pa().stream_unref(stream_);
  stream_ = nullptr;
}

// A resting output lets go of its stream: even corked, a stream holds the server to its short
// latency and wakes it, and every client of the sink, for nothing. The stream comes back when the
// rest ends; a server gone meanwhile makes the device lost.
void PulseOutput::setResting(bool resting) {
  if (resting == resting_ || !source_) return;
  resting_ = resting;
  if (resting) stop();
  else if (!connectStream()) lost_.store(true, std::memory_order_release);
}

void PulseOutput::onState(pa_stream* s, void* self) {
  auto* out = static_cast<PulseOutput*>(self);
  // A server that ends fails its streams: the device is lost (start() waits on this too).
  if (!PA_STREAM_IS_GOOD(pa().stream_get_state(s))) out->lost_.store(true, std::memory_order_release);
  pa().threaded_mainloop_signal(out->conn_->loop(), 0);
}

void PulseOutput::onWrite(pa_stream*, size_t bytes, void* self) { static_cast<PulseOutput*>(self)->write(bytes); }

void PulseOutput::write(size_t bytes) {
  const size_t frameBytes = size_t(format_.channels) * sizeof(float);
  while (bytes >= frameBytes) {
    void* data = nullptr;
    size_t n = bytes;
    if (pa().stream_begin_write(stream_, &data, &n) < 0 || !data) return;
    n -= n % frameBytes;
    if (n == 0) {
      pa().stream_cancel_write(stream_);
      return;
    }
    auto* out = static_cast<float*>(data);
    const int frames = int(n / frameBytes);
    for (int done = 0; done < frames;) {
      const int chunk = std::min(frames - done, kMaxBlockFrames);
      source_->render(out + size_t(done) * format_.channels, chunk);
      done += chunk;
    }
    pa().stream_write(stream_, data, n, nullptr, 0, PA_SEEK_RELATIVE);
    rendered_.fetch_add(frames, std::memory_order_relaxed);
    bytes -= n;
  }
}

}  // namespace audio
