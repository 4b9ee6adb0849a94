#pragma once
// A CD track as a sound the player loads like a file: 44100 Hz stereo read from the drive by
// whoever feeds the player (its feeder thread), never by the audio callback. A sector that
// cannot be read (a scratched disc, a removed image, an opened door) ends the track there.
#include "components/audio/Decoder.h"
#include "components/cd/TrackReader.h"

#include <memory>
#include <vector>

namespace player {

class CdTrackDecoder : public audio::Decoder {
public:
  explicit CdTrackDecoder(std::unique_ptr<cd::TrackReader> reader);
  const audio::StreamInfo& info() const override { return info_; }
  int64_t read(float* interleaved, int64_t frames) override;
  bool seek(int64_t frame) override;
  bool damaged() const override { return failed_; }

private:
  std::unique_ptr<cd::TrackReader> reader_;
  audio::StreamInfo info_;
  std::vector<int16_t> pcm_;
  bool failed_ = false;
};

}  // namespace player
