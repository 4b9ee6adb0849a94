/*
 * Filters a stream by holding quiet frames back in quietRun_ until their passage proves short or
 * long. read() hands out pending_ and refills it through pull() and take(). A run that reaches
 * minFrames_ is discarded; a loud frame or the end of input releases a shorter one in its place.
 * This state lasts between reads, so a passage may span chunks.
 */
#include "components/soundeditor/SilenceRemover.h"

#include "components/audio/PcmConvert.h"

#include <cstdlib>
#include <cstring>

namespace soundeditor {
namespace {
constexpr int64_t kChunk = 16384;
}

SilenceRemover::SilenceRemover(audio::SourceFn input, int channels, int threshold, int64_t minFrames)
    : input_(std::move(input)), channels_(channels), threshold_(threshold), minFrames_(minFrames),
      in_(size_t(kChunk) * channels) {}

bool SilenceRemover::quiet(const float* frame) const {
  for (int c = 0; c < channels_; ++c)
    if (std::abs(int(audio::toPcm16(frame[c]))) >= threshold_) return false;
  return true;
}

void SilenceRemover::flushQuiet() {
  pending_.insert(pending_.end(), quietRun_.begin(), quietRun_.end());
  quietRun_.clear();
}

void SilenceRemover::take(const float* frame) {
  if (quiet(frame)) {
    if (dropping_) return;
    quietRun_.insert(quietRun_.end(), frame, frame + channels_);
    // With minFrames_ 3, the third quiet frame in a row discards all three and sets dropping_, so
    // a fourth is not even stored.
    if (int64_t(quietRun_.size()) / channels_ >= minFrames_) {
      dropping_ = true;  // long enough: the whole passage goes
      quietRun_.clear();
    }
    return;
  }
  dropping_ = false;
  flushQuiet();
  pending_.insert(pending_.end(), frame, frame + channels_);
}

// Reads one chunk of input into pending_; 0, or a negative error.
int SilenceRemover::pull() {
  const int64_t n = input_(in_.data(), kChunk);
  if (n < 0) return int(n);
  if (n == 0) {
    ended_ = true;
    if (!dropping_) flushQuiet();
    return 0;
  }
  for (int64_t f = 0; f < n; ++f) take(in_.data() + f * channels_);
  return 0;
}

int64_t SilenceRemover::read(float* out, int64_t maxFrames) {
  // Loops because a whole chunk may be silence and yield nothing; returning 0 then would read as
  // the end.
  while (pending_.size() - pendingPos_ < size_t(channels_) && !ended_) {
    pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(pendingPos_));
    pendingPos_ = 0;
    if (int e = pull()) return e;
  }
  const int64_t n = std::min<int64_t>(maxFrames, int64_t(pending_.size() - pendingPos_) / channels_);
  std::memcpy(out, pending_.data() + pendingPos_, size_t(n * channels_) * sizeof(float));
  pendingPos_ += size_t(n * channels_);
  return n;
}

}  // namespace soundeditor
