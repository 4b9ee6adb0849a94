#pragma once
// The file writer of the recorders: a WAV (8-bit unsigned or 16-bit PCM) or an MP3 (constant bit
// rate) written block by block as a recording goes, through the streaming encoder, so the file
// is valid at every moment: a copy taken at any time, or the file a killed process leaves, holds
// every whole frame written. A full disk keeps what was written (see StreamEncoder).
//
// Calls return 0 or a negative audio::Error, also kept in LastError(). The format is settled at
// the Set...Format call: SampleRate() and Channels() tell what the file gets (MP3: the nearest
// legal rate and bit rate, table in Encoder.h). Create refuses while a file is open (Busy).
// A file removed while it is written (or its folder) refuses the next block (FileRemoved);
// Close then copies what it holds back out (RemovalWatch) and RescuedFile() names where.
#include "components/audio/Encoder.h"
#include "components/audio/RemovalWatch.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

class AudioFile {
public:
  AudioFile();
  ~AudioFile();  // closes an open file
  AudioFile(const AudioFile&) = delete;
  AudioFile& operator=(const AudioFile&) = delete;

  // 8000-192000 Hz, 1 or 2 channels, 8 or 16 bits.
  int SetWavFormat(int SampleRate, int Channels, int Bits);
  // 8000-48000 Hz (the nearest MPEG rate), a bit rate in kbit/s (the nearest one that rate
  // carries), 1 or 2 channels.
  int SetMp3Format(int SampleRate, int BitrateKbps, int Channels);
  // Mode 0 creates (or empties) the file. WriteFailed when the folder is missing or refuses.
  int Create(const QString& FileName, int Mode = 0);
  // Interleaved 16-bit samples, a whole number of frames (else BadArgument, nothing written).
  int WriteArray(const std::vector<int16_t>& Samples);
  int WriteArray(const int16_t* samples, size_t count);
  // Finishes the file; harmless (0) when nothing is open.
  int Close();
  // Where the last closed file's sound went after the file was removed ("" when it was not, or
  // when no place took it; LastError() is FileRemoved in both of the latter cases).
  const QString& RescuedFile() const { return rescued_; }

  int LastError() const { return lastError_; }
  int SampleRate() const { return settings_.sampleRate; }
  int Channels() const { return settings_.channels; }
  int Bits() const { return settings_.bits; }
  int BitrateKbps() const { return settings_.bitRateKbps; }
  bool IsMp3() const { return settings_.kind == FileKind::Mp3; }
  bool IsOpen() const { return encoder_ != nullptr; }
  int64_t FramesWritten() const { return frames_; }
  const QString& FileName() const { return path_; }

private:
  int result(int code) { return lastError_ = code; }

  EncodeSettings settings_;
  std::unique_ptr<StreamEncoder> encoder_;
  QString path_, rescued_;
  RemovalWatch watch_;
  int64_t frames_ = 0;
  int writeError_ = 0;
  int lastError_ = 0;
};

}  // namespace audio
