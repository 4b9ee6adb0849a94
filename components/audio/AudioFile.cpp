/*
 * Writes one sound file at a time, from settings through blocks to a finished file. A format call
 * checks its values and replaces settings_ whole; Create builds the encoder from them, and a
 * non-null encoder_ is what counts as open. WriteArray passes blocks on and keeps the first
 * encoder or removal error in writeError_, which refuses later blocks and outranks the result of
 * finishing in Close.
 */
#include "components/audio/AudioFile.h"

#include "components/audio/Decoder.h"

#include <QFile>
#include <QFileInfo>

namespace audio {

AudioFile::AudioFile() {
  settings_.kind = FileKind::Wav;
  settings_.sampleRate = 44100;
  settings_.channels = 2;
  settings_.bits = 16;
}

AudioFile::~AudioFile() { Close(); }

int AudioFile::SetWavFormat(int SampleRate, int Channels, int Bits) {
  if (SampleRate < 8000 || SampleRate > 192000 || Channels < 1 || Channels > 2 || (Bits != 8 && Bits != 16))
    return result(BadArgument);
  EncodeSettings s;
  s.kind = FileKind::Wav;
  s.sampleRate = SampleRate;
  s.channels = Channels;
  s.bits = Bits;
  settings_ = s;
  return result(Ok);
}

int AudioFile::SetMp3Format(int SampleRate, int BitrateKbps, int Channels) {
  if (SampleRate < 8000 || SampleRate > 48000 || Channels < 1 || Channels > 2 || BitrateKbps <= 0)
    return result(BadArgument);
  EncodeSettings s;
  s.kind = FileKind::Mp3;
  s.sampleRate = SampleRate;
  s.channels = Channels;
  s.bitRateKbps = BitrateKbps;
  // Resolved on the local copy, so a refused combination leaves the earlier format in force.
  if (int e = resolveEncodeSettings(s, SampleRate, Channels)) return result(e);
  settings_ = s;
  return result(Ok);
}

int AudioFile::Create(const QString& FileName, int Mode) {
  if (encoder_) return result(Busy);
  if (Mode != 0 || FileName.isEmpty()) return result(BadArgument);
  if (!QFileInfo(QFileInfo(FileName).absolutePath()).isDir()) return result(WriteFailed);
  // Asked before the encoder starts, so that a failed start deletes only a file that was not there
  // before.
  const bool existed = QFileInfo::exists(FileName);
  int e = Ok;
  encoder_ = StreamEncoder::create(FileName, settings_, &e);
  if (!encoder_) {
    if (!existed) QFile::remove(FileName);  // a failed start leaves no empty file
    return result(e != Ok ? e : WriteFailed);
  }
  path_ = FileName;
  rescued_.clear();
  watch_.watch(FileName);
  frames_ = 0;
  writeError_ = Ok;
  return result(Ok);
}

int AudioFile::WriteArray(const std::vector<int16_t>& Samples) { return WriteArray(Samples.data(), Samples.size()); }

int AudioFile::WriteArray(const int16_t* samples, size_t count) {
  if (!encoder_) return result(WriteFailed);
  if (writeError_ != Ok) return result(writeError_);  // the disk refused before: nothing more goes in
  const size_t ch = size_t(settings_.channels);
  // In stereo, 7 samples are refused and 8 make 4 frames; this refusal is not kept, so the next
  // block may still go in.
  if (count % ch != 0) return result(BadArgument);
  const int64_t frames = int64_t(count / ch);
  if (int e = encoder_->write(samples, frames, settings_.channels)) return result(writeError_ = e);
  frames_ += frames;
  // Checked after counting: FramesWritten() includes the block whose call reports the removal.
  if (watch_.removed()) return result(writeError_ = FileRemoved);
  return result(Ok);
}

int AudioFile::Close() {
  if (!encoder_) return result(Ok);
  const int rc = encoder_->finish();
  encoder_.reset();
  if (watch_.removed()) {
    rescued_ = watch_.rescue();
    writeError_ = FileRemoved;
  }
  watch_.reset();
  return result(writeError_ != Ok ? writeError_ : rc);
}

}  // namespace audio
