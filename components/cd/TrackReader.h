#pragma once
// Reads one audio track of a drive as 44100 Hz 16-bit stereo PCM, in disc order. Real drives go
// through libcdio-paranoia (mode and retries from CdDrives), images straight through libcdio.
// The reader holds the drive: a second open of the same drive gives DriveBusy until it is gone.
#include "components/cd/CdErrors.h"

#include <cstdint>
#include <memory>

namespace cd {

class TrackReader {
public:
  // `track` counts the audio tracks from 1. Null with *error set on failure.
  static std::unique_ptr<TrackReader> open(int drive, int track, int* error);
  ~TrackReader();

  int64_t frames() const { return int64_t(sectors_) * 588; }
  int32_t sectors() const { return sectors_; }
  // Reads up to `maxFrames` frames (interleaved, host order) into `out`: the number read, 0 at
  // the end of the track, ReadFailed when a sector cannot be read or the disc was taken out.
  int64_t read(int16_t* out, int64_t maxFrames);
  // Positions the next read at `frame` of the track (clamped to its end): from the sector that
  // holds it, the frames before it skipped.
  void seek(int64_t frame);

private:
  struct Impl;
  explicit TrackReader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> d_;
  int32_t sectors_ = 0;
};

}  // namespace cd
