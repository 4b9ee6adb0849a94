#pragma once
// Changes the rate and channel count of a stream of interleaved float frames.
// Two channels to one averages them; one to two duplicates; other counts keep the first
// channels and fill new ones with the last (rates through libswresample).
#include <cstdint>
#include <vector>

struct SwrContext;

namespace audio {

struct Codecs;

class FormatConverter {
public:
  FormatConverter(int inRate, int inChannels, int outRate, int outChannels);
  ~FormatConverter();
  FormatConverter(const FormatConverter&) = delete;
  FormatConverter& operator=(const FormatConverter&) = delete;

  bool ok() const { return ok_; }
  // Appends the converted frames to `out`; `in == nullptr` flushes what the resampler holds.
  void convert(const float* in, int64_t frames, std::vector<float>& out);
  // Frames `frames` input frames become (for progress and length estimates).
  int64_t outputFrames(int64_t frames) const;

private:
  void mapChannels(const float* in, int64_t frames, std::vector<float>& out) const;
  int inRate_, inChannels_, outRate_, outChannels_;
  const Codecs* av_ = nullptr;  // loaded only for a change of rate
  SwrContext* swr_ = nullptr;
  bool ok_ = true;
  std::vector<float> mapped_;
};

}  // namespace audio
