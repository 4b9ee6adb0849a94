#include "components/editor/EditorRecording.h"

#include "components/audio/Decoder.h"
#include "components/editor/EditorRecorder.h"

#include <QDir>

namespace {

constexpr int kRingSeconds = 4;
constexpr int kChunkFrames = 4096;

}  // namespace

EditorRecording::EditorRecording(const audio::AudioFormat& format, const QString& workFolder,
                                 const EditorRecorder& settings)
    : format_(format),
      ring_(size_t(format.sampleRate) * size_t(format.channels) * kRingSeconds),
      take_(QDir(workFolder.isEmpty() ? QDir::tempPath() : workFolder).filePath("rec_XXXXXX.tmp")),
      chunk_(size_t(kChunkFrames) * size_t(format.channels)) {
  if (settings.AGCEnabled())
    gain_.emplace(format.sampleRate, format.channels, settings.AGCLowLevel(), settings.AGCHighLevel(),
                  settings.AGCAttackTime());
}

EditorRecording::~EditorRecording() {
  if (device_) device_->stop();
}

int EditorRecording::start(const QString& source, const InputFactory& open) {
  if (!take_.open()) return audio::WriteFailed;
  int error = audio::Ok;
  device_ = open(source, format_, &error);
  if (!device_) return error < 0 ? error : int(audio::Unsupported);
  sinceArrival_.start();
  if (!device_->start(this)) {
    device_.reset();
    return audio::Unsupported;
  }
  return audio::Ok;
}

void EditorRecording::captured(const float* interleaved, int frames) noexcept {
  ring_.write(interleaved, size_t(frames) * size_t(format_.channels));
  arrived_.fetch_add(frames, std::memory_order_relaxed);
}

bool EditorRecording::flush() {
  const size_t ch = size_t(format_.channels);
  for (;;) {
    const size_t got = ring_.read(chunk_.data(), chunk_.size()) / ch;
    if (got == 0) return !writeFailed_;
    if (writeFailed_) continue;  // drop: the take cannot grow any more
    if (gain_) gain_->process(chunk_.data(), int64_t(got));
    const qint64 bytes = qint64(got * ch * sizeof(float));
    if (take_.write(reinterpret_cast<const char*>(chunk_.data()), bytes) != bytes) {
      writeFailed_ = true;
      continue;
    }
    frames_ += int64_t(got);
  }
}

bool EditorRecording::drain() {
  if (!flush()) return false;
  const int64_t arrived = arrived_.load(std::memory_order_relaxed);
  if (arrived != arrivedSeen_) {
    arrivedSeen_ = arrived;
    sinceArrival_.restart();
  }
  // A source may take a while to deliver its first sound; after that it delivers steadily.
  return sinceArrival_.elapsed() < (arrived == 0 ? kFirstSoundMs : kStallMs);
}

void EditorRecording::stop() {
  if (device_) device_->stop();  // returns after the last captured() call
  device_.reset();
  flush();
  take_.flush();
}

int64_t EditorRecording::read(int64_t pos, int64_t count, float* out) {
  const qint64 frameBytes = qint64(format_.channels) * qint64(sizeof(float));
  count = std::min(count, frames_ - pos);
  if (count <= 0 || !take_.seek(pos * frameBytes)) return 0;
  const qint64 got = take_.read(reinterpret_cast<char*>(out), count * frameBytes);
  return got > 0 ? got / frameBytes : 0;
}
