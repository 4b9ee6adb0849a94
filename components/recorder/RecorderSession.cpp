/*
 * Takes interleaved float frames and either streams them through an encoder into a file or appends
 * them to memory, depending on whether open() got a path. Writing needs a successful open(). The
 * first error sticks in error_ and blocks later writes; finish() closes the file and settles which
 * error the session reports.
 */
#include "components/recorder/RecorderSession.h"

#include "components/audio/Decoder.h"

#include <QFile>
#include <QFileInfo>

namespace recorder {

int RecorderSession::open(const QString& path, const audio::EncodeSettings& settings) {
  path_ = path;
  settings_ = settings;
  frames_ = 0;
  error_ = audio::Ok;
  rescued_.clear();
  memory_.clear();
  if (!path.isEmpty()) {
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) return error_ = audio::WriteFailed;
    // Noted before the encoder can create the file, so a failed start deletes only what it made
    // itself.
    const bool existed = QFileInfo::exists(path);
    int e = audio::Ok;
    encoder_ = audio::StreamEncoder::create(path, settings, &e);
    if (!encoder_) {
      if (!existed) QFile::remove(path);  // a start that failed leaves no empty file
      return error_ = e != audio::Ok ? e : int(audio::WriteFailed);
    }
    watch_.watch(path);
  }
  open_ = true;
  return audio::Ok;
}

int RecorderSession::write(const float* interleaved, int64_t frames) {
  if (!open_ || error_ != audio::Ok) return error_ != audio::Ok ? error_ : int(audio::WriteFailed);
  if (encoder_) {
    if (int e = encoder_->write(interleaved, frames)) return error_ = e;
    if (watch_.removed()) {
      frames_ += frames;
      return error_ = audio::FileRemoved;
    }
  } else {
    memory_.insert(memory_.end(), interleaved, interleaved + frames * settings_.channels);
  }
  frames_ += frames;
  return audio::Ok;
}

int RecorderSession::finish() {
  if (!open_) return error_;
  open_ = false;
  if (!encoder_) return error_;
  const int rc = encoder_->finish();
  encoder_.reset();
  // Checked once the encoder is finished and released, so rescue() copies the sound with its end
  // written. A removal outranks any earlier error.
  if (watch_.removed()) {
    rescued_ = watch_.rescue();
    error_ = audio::FileRemoved;
  }
  watch_.reset();
  if (error_ == audio::Ok) error_ = rc;
  return error_;
}

int64_t RecorderSession::durationMs() const {
  return settings_.sampleRate > 0 ? frames_ * 1000 / settings_.sampleRate : 0;
}

int64_t RecorderSession::bytes() const {
  if (path_.isEmpty()) return frames_ * settings_.channels * (settings_.bits / 8);
  return QFileInfo(path_).size();
}

}  // namespace recorder
