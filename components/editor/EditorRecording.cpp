/*
 * Moves captured sound from the capture ring into a temporary take file and decides when a
 * recording has ended by itself. After start(), the UI thread calls drain() repeatedly; it empties
 * the ring through flush() and checks for arrivals. stop() collects the rest, and read() then
 * serves the take.
 */
#include "components/editor/EditorRecording.h"

#include "components/audio/Decoder.h"
#include "components/editor/EditorRecorder.h"
#include "platform/core/AtomicFile.h"

#include <QDir>

#include <cerrno>

namespace {

constexpr int kRingSeconds = 4;
constexpr int kChunkFrames = 16384;  // what arrives between two polls, in one write
constexpr int kFragmentMs = 250;     // the editor looks at the take four times a second

}  // namespace

EditorRecording::EditorRecording(const audio::AudioFormat& format, const QString& workFolder,
                                 const EditorRecorder& settings)
    : format_(format),
      capture_(format, int64_t(format.sampleRate) * kRingSeconds),
      takeName_(std::make_unique<platform::NotedTemporary>(
          QDir(workFolder.isEmpty() ? QDir::tempPath() : workFolder).filePath("rec"), "tmp")),
      chunk_(size_t(kChunkFrames) * size_t(format.channels)) {
  // The gain settings are read once here, so later changes to them do not affect this recording.
  if (settings.AGCEnabled())
    gain_.emplace(format.sampleRate, format.channels, settings.AGCLowLevel(), settings.AGCHighLevel(),
                  settings.AGCAttackTime());
}

EditorRecording::~EditorRecording() = default;

int EditorRecording::start(const QString& source, const InputFactory& open) {
  // The file is opened before capturing starts, so arriving sound has somewhere to go; if this
  // fails, the input is never opened.
  if (!takeName_->open(take_)) return audio::WriteFailed;
  sinceArrival_.start();
  capture_.setFragmentMs(kFragmentMs);
  return capture_.start(source, open);
}

bool EditorRecording::flush() {
  const size_t ch = size_t(format_.channels);
  for (;;) {
    const size_t got = size_t(capture_.read(chunk_.data(), int64_t(chunk_.size() / ch)));
    if (got == 0) return !writeFailed_;
    // Reading goes on after a failure so that the ring is still emptied and the loop ends.
    if (writeFailed_) continue;  // drop: the take cannot grow any more
    if (gain_) gain_->process(chunk_.data(), int64_t(got));
    const qint64 bytes = qint64(got * ch * sizeof(float));
    // Cleared because a short write may leave errno untouched, and an old value would then pick
    // the wrong error. The flush brings a full disk to light here, not at some later write.
    errno = 0;
    if (take_.write(reinterpret_cast<const char*>(chunk_.data()), bytes) != bytes || !take_.flush()) {
      writeFailed_ = true;
      writeError_ = errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? audio::DiskFull : audio::WriteFailed;
      continue;
    }
    // Counts chunks written whole, so read() never reaches the remains of a failed write.
    frames_ += int64_t(got);
  }
}

bool EditorRecording::drain() {
  if (!flush()) return false;
  const int64_t arrived = capture_.arrived();
  // The timer restarts on new arrivals, so silence that is still delivered does not count as a
  // stall. Five seconds without a first sound is tolerated; after one, two seconds end the
  // recording.
  if (arrived != arrivedSeen_) {
    arrivedSeen_ = arrived;
    sinceArrival_.restart();
  }
  if (capture_.lost()) return false;
  // A source may take a while to deliver its first sound; after that it delivers steadily.
  return sinceArrival_.elapsed() < (arrived == 0 ? kFirstSoundMs : kStallMs);
}

int EditorRecording::endReason() const {
  // A failed write takes precedence over a lost device.
  if (writeFailed_) return writeError_;
  if (capture_.lost() || sinceArrival_.elapsed() >= (arrivedSeen_ == 0 ? kFirstSoundMs : kStallMs))
    return audio::DeviceLost;
  return audio::Ok;
}

void EditorRecording::stop() {
  // The input stops first, so this flush gets everything it delivered.
  capture_.stop();
  flush();
  take_.flush();
}

int64_t EditorRecording::read(int64_t pos, int64_t count, float* out) {
  const qint64 frameBytes = qint64(format_.channels) * qint64(sizeof(float));
  // With 1000 frames in the take, a request for 300 at 900 gives 100. The seek moves the position
  // flush() writes at, hence reading after stop().
  count = std::min(count, frames_ - pos);
  if (count <= 0 || !take_.seek(pos * frameBytes)) return 0;
  const qint64 got = take_.read(reinterpret_cast<char*>(out), count * frameBytes);
  return got > 0 ? got / frameBytes : 0;
}
