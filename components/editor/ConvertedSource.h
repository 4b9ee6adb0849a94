#pragma once
// A stream of frames in one format read as another (rate and channels through
// audio::FormatConverter): the clipboard or a file pasted into a document, or the whole
// document in a new format.
#include "components/audio/Decoder.h"
#include "components/audio/FormatConverter.h"
#include "components/audio/SampleStore.h"

#include <memory>
#include <vector>

class ConvertedSource {
public:
  // `read` gives frames at inRate/inChannels; `inFrames` (or -1) sizes the progress.
  ConvertedSource(audio::SourceFn read, int inRate, int inChannels, int64_t inFrames, int outRate,
                  int outChannels);
  static ConvertedSource fromStore(const audio::SampleStore& store, int outRate, int outChannels);
  static ConvertedSource fromDecoder(audio::Decoder& decoder, int outRate, int outChannels);

  bool ok() const { return converter_->ok(); }
  // Frames the whole stream will give, or -1 when the input length is unknown.
  int64_t expectedFrames() const { return expected_; }
  // SourceFn shape: up to maxFrames frames at the output format; 0 at the end; < 0 on error.
  int64_t read(float* out, int64_t maxFrames);
  audio::SourceFn asSource() {
    return [this](float* out, int64_t maxFrames) { return read(out, maxFrames); };
  }

private:
  audio::SourceFn input_;
  int inChannels_, outChannels_;
  int64_t expected_;
  std::unique_ptr<audio::FormatConverter> converter_;
  std::vector<float> in_, pending_;
  size_t pendingPos_ = 0;
  bool ended_ = false;
};
