#pragma once
// One recording session of the sound recorder control: the encoder that writes the file (or the
// sound kept in memory when the session has no file), what it has taken so far, and its end.
// The file is written through the suite's streaming encoder, so it is valid at every moment and
// keeps every whole frame when the disk fills (StreamEncoder). A file removed while it is
// written (or its folder) ends the session with FileRemoved; finish() copies what it holds back
// out (RemovalWatch) and rescued() names where.
#include "components/audio/Encoder.h"
#include "components/audio/RemovalWatch.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace recorder {

class RecorderSession {
public:
  // `path` empty: the session is held in memory. 0 or a negative audio::Error.
  int open(const QString& path, const audio::EncodeSettings& settings);
  // Interleaved float frames in the session's format; 0 or the error that ended the writing.
  int write(const float* interleaved, int64_t frames);
  // Finishes the file (harmless twice); 0 or the first error met.
  int finish();

  bool isOpen() const { return open_; }
  bool inMemory() const { return path_.isEmpty(); }
  const QString& path() const { return path_; }
  const audio::EncodeSettings& settings() const { return settings_; }
  int64_t frames() const { return frames_; }
  int64_t durationMs() const;
  // Bytes of the file as it stands (of the samples when in memory).
  int64_t bytes() const;
  const std::vector<float>& memory() const { return memory_; }
  int error() const { return error_; }
  // Where the sound of a removed file went ("" when none was removed, or no place took it).
  const QString& rescued() const { return rescued_; }

private:
  QString path_, rescued_;
  audio::RemovalWatch watch_;
  audio::EncodeSettings settings_;
  std::unique_ptr<audio::StreamEncoder> encoder_;
  std::vector<float> memory_;
  int64_t frames_ = 0;
  int error_ = 0;
  bool open_ = false;
};

}  // namespace recorder
