#pragma once
// A stream of frames with its silent passages taken out: a passage where every channel stays
// below `threshold` (16-bit scale) for at least `minFrames` frames is dropped whole; shorter
// quiet passages stay.
#include "components/audio/SampleStore.h"

#include <vector>

namespace soundeditor {

class SilenceRemover {
public:
  SilenceRemover(audio::SourceFn input, int channels, int threshold, int64_t minFrames);
  // SourceFn shape.
  int64_t read(float* out, int64_t maxFrames);
  audio::SourceFn asSource() {
    return [this](float* out, int64_t maxFrames) { return read(out, maxFrames); };
  }

private:
  bool quiet(const float* frame) const;
  void take(const float* frame);
  void flushQuiet();
  int pull();

  audio::SourceFn input_;
  int channels_;
  int threshold_;
  int64_t minFrames_;
  std::vector<float> in_, quietRun_, pending_;
  size_t pendingPos_ = 0;
  bool dropping_ = false;
  bool ended_ = false;
};

}  // namespace soundeditor
