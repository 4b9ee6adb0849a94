// Recording into the document: Record, Stop and the poll that moves captured sound to the take.
#include "components/editor/AudioEditor2.h"

#include "components/audio/Decoder.h"
#include "components/editor/WorkFile.h"

#include <QTimer>

namespace {

// The capture ring holds seconds and the hosts show the recording's length once a second: a few
// polls a second keep up, and every wake-up of the UI thread costs more than the sound it moves.
constexpr int kPollMs = 250;

}  // namespace

void AudioEditor2::setInputFactory(EditorRecording::InputFactory factory) { inputFactory_ = std::move(factory); }

int64_t AudioEditor2::recordingPosition() const { return recordAt_ + (recording_ ? recording_->frames() : 0); }

int AudioEditor2::Record(int mode) {
  if (mode != RecordInsert) return audio::BadArgument;
  if (busy_ || document_->busy() || recording()) return audio::Busy;
  const audio::AudioFormat format{document_->sampleRate(), document_->channels()};
  auto take = std::make_unique<EditorRecording>(format, workFile_->folder(), recorder_);
  const EditorRecording::InputFactory open =
      inputFactory_ ? inputFactory_ : EditorRecording::InputFactory(&audio::openInput);
  const int rc = take->start(recorder_.Device(), open);
  if (rc != audio::Ok) return rc;
  recordAt_ = position_.CurrentPosition();
  recording_ = std::move(take);
  if (!recordPoll_) {
    recordPoll_ = new QTimer(this);
    recordPoll_->setInterval(kPollMs);
    connect(recordPoll_, &QTimer::timeout, this, &AudioEditor2::pollRecording);
  }
  recordPoll_->start();
  return audio::Ok;
}

void AudioEditor2::pollRecording() {
  if (!recording_ || recording_->drain()) return;
  // The input went away (or the take cannot grow): keep what came and tell the host, with the
  // reason in LastError.
  const int why = recording_->endReason();
  if (finishRecording() == audio::Ok) lastError_ = why;
  Q_EMIT Stopped();
}

int AudioEditor2::finishRecording() {
  if (recordPoll_) recordPoll_->stop();
  std::unique_ptr<EditorRecording> take = std::move(recording_);
  take->stop();
  const int64_t at = std::min(recordAt_, document_->frames()), n = take->frames();
  if (n == 0) return audio::Ok;
  const bool selected = position_.Selected();
  const int64_t selStart = position_.StartSelect(), selEnd = position_.EndSelect();
  int64_t pos = 0;
  const int rc = runLong([&](const audio::ProgressFn& progress) {
    return document_->replace(
        at, 0,
        [&](float* out, int64_t maxFrames) {
          const int64_t got = take->read(pos, maxFrames, out);
          pos += got;
          return got;
        },
        audio::kAllChannels, n, progress);
  });
  if (rc == audio::Ok) {
    // The cursor stands after the take; a selection after the insertion point moves with the sound.
    position_.setSelected(false);
    if (selected) {
      auto shift = [&](int64_t v) { return v >= at ? v + n : v; };
      position_.setStartSelect(shift(selStart));
      position_.setEndSelect(shift(selEnd));
      position_.setSelected(true);
    }
    position_.setCurrentPosition(at + n);
    syncView();
    Q_EMIT TakeInserted();
  }
  return lastError_ = rc;
}

void AudioEditor2::Stop() {
  if (recording_) finishRecording();
}
