/*
 * Adapts a CD track reader to the decoder interface: 16-bit samples pass through a reused buffer
 * and become floats, and the first read error is remembered, so later reads and seeks fail too.
 */
#include "components/player/CdTrackDecoder.h"

#include "components/audio/PcmConvert.h"

namespace player {

CdTrackDecoder::CdTrackDecoder(std::unique_ptr<cd::TrackReader> reader) : reader_(std::move(reader)) {
  info_.sampleRate = 44100;
  info_.channels = 2;
  info_.frames = reader_->frames();
  info_.codec = QStringLiteral("pcm_s16le");
  info_.container = QStringLiteral("cdda");
  info_.bitsPerSample = 16;
  info_.bitRate = 44100 * 2 * 16;
}

int64_t CdTrackDecoder::read(float* interleaved, int64_t frames) {
  if (failed_) return audio::FileUnreadable;
  // Two samples per frame, which is also why the conversion takes n * 2.
  pcm_.resize(size_t(frames) * 2);
  const int64_t n = reader_->read(pcm_.data(), frames);
  if (n < 0) {
    failed_ = true;
    return audio::FileUnreadable;
  }
  audio::fromPcm16(pcm_.data(), interleaved, n * 2);
  return n;
}

bool CdTrackDecoder::seek(int64_t frame) {
  if (failed_) return false;
  reader_->seek(frame);
  return true;
}

}  // namespace player
