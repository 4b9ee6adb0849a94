/*
 * Works in two steps: channels are mapped by hand, then, only when the rates differ, the frames go
 * through a libswresample context that has the output channel count on both sides. The constructor
 * picks the path by leaving swr_ null or setting it up, and convert() follows that. After a change
 * of rate the stream ends with a null input, which fetches the frames the resampler still holds.
 */
#include "components/audio/FormatConverter.h"

#include "components/audio/Codecs.h"

#include <algorithm>

namespace audio {

FormatConverter::FormatConverter(int inRate, int inChannels, int outRate, int outChannels)
    : inRate_(inRate), inChannels_(inChannels), outRate_(outRate), outChannels_(outChannels) {
  if (inRate <= 0 || outRate <= 0 || inChannels <= 0 || outChannels <= 0) {
    ok_ = false;
    return;
  }
  if (inRate == outRate) return;
  if (!(av_ = codecs(Codecs::Resample))) {
    ok_ = false;
    return;
  }
  // Rate only: channels are mapped by hand first, so each channel is resampled as it is.
  AVChannelLayout layout{};
  av_->av_channel_layout_default(&layout, outChannels);
  int rc = av_->swr_alloc_set_opts2(&swr_, &layout, AV_SAMPLE_FMT_FLT, outRate, &layout, AV_SAMPLE_FMT_FLT, inRate, 0,
                                    nullptr);
  av_->av_channel_layout_uninit(&layout);
  ok_ = rc >= 0 && av_->swr_init(swr_) >= 0;
}

FormatConverter::~FormatConverter() {
  if (swr_) av_->swr_free(&swr_);
}

int64_t FormatConverter::outputFrames(int64_t frames) const {
  // Rounded up, exactly as av_rescale_rnd(AV_ROUND_UP) does, without loading the libraries.
  if (inRate_ <= 0 || outRate_ < 0) return INT64_MIN;
  const __int128 scaled = __int128(frames) * outRate_;
  const __int128 q = scaled / inRate_;
  // 100 frames from 44100 to 48000 Hz: 4800000 / 44100 gives 108, and 108 * 44100 = 4762800 falls
  // short, so the answer is 109.
  return int64_t(q * inRate_ < scaled ? q + 1 : q);
}

void FormatConverter::mapChannels(const float* in, int64_t frames, std::vector<float>& out) const {
  const size_t base = out.size();
  out.resize(base + size_t(frames) * outChannels_);
  float* o = out.data() + base;
  for (int64_t f = 0; f < frames; ++f) {
    const float* i = in + f * inChannels_;
    if (inChannels_ == 2 && outChannels_ == 1) {
      o[f] = 0.5f * (i[0] + i[1]);
      continue;
    }
    // Two channels to four take the sources 0, 1, 1, 1; four to two take 0, 1.
    for (int c = 0; c < outChannels_; ++c) o[f * outChannels_ + c] = i[std::min(c, inChannels_ - 1)];
  }
}

void FormatConverter::convert(const float* in, int64_t frames, std::vector<float>& out) {
  if (!ok_) return;
  if (!swr_) {
    if (in) mapChannels(in, frames, out);
    return;
  }
  mapped_.clear();
  if (in) mapChannels(in, frames, mapped_);
  const int64_t inFrames = in ? frames : 0;
  // An upper bound that counts what the resampler has buffered; the vector grows to it and is cut
  // back below to the frames really made, or to its old length on an error.
  const int capacity = av_->swr_get_out_samples(swr_, int(inFrames)) + 16;
  const size_t base = out.size();
  out.resize(base + size_t(capacity) * outChannels_);
  uint8_t* o = reinterpret_cast<uint8_t*>(out.data() + base);
  const uint8_t* i = in ? reinterpret_cast<const uint8_t*>(mapped_.data()) : nullptr;
  int got = av_->swr_convert(swr_, &o, capacity, in ? &i : nullptr, int(inFrames));
  out.resize(base + size_t(std::max(got, 0)) * outChannels_);
}

}  // namespace audio
