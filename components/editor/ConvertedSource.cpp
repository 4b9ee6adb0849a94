/*
 * Pulls blocks of frames from an input function, converts them and hands the result out in
 * whatever portions the caller asks for. Converted samples wait in pending_, with pendingPos_
 * marking how many floats were already given. At the end of the input the converter is drained
 * once.
 */
#include "components/editor/ConvertedSource.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int64_t kChunk = 16384;
}

ConvertedSource::ConvertedSource(audio::SourceFn read, int inRate, int inChannels, int64_t inFrames, int outRate,
                                 int outChannels)
    : input_(std::move(read)),
      inChannels_(inChannels),
      outChannels_(outChannels),
      converter_(std::make_unique<audio::FormatConverter>(inRate, inChannels, outRate, outChannels)),
      in_(size_t(kChunk) * std::max(inChannels, 1)) {
  // Set here and not in the initialiser list because expected_ is declared before converter_,
  // which it needs.
  expected_ = inFrames < 0 || !converter_->ok() ? -1 : converter_->outputFrames(inFrames);
}

ConvertedSource ConvertedSource::fromStore(const audio::SampleStore& store, int outRate, int outChannels) {
  // Shared, so that copies of the std::function advance one common position. The store is held by
  // pointer and must outlive the source.
  auto pos = std::make_shared<int64_t>(0);
  const audio::SampleStore* s = &store;
  return ConvertedSource(
      [s, pos](float* out, int64_t maxFrames) {
        int64_t n = s->read(*pos, maxFrames, out);
        *pos += n;
        return n;
      },
      store.sampleRate(), store.channels(), store.frames(), outRate, outChannels);
}

ConvertedSource ConvertedSource::fromDecoder(audio::Decoder& decoder, int outRate, int outChannels) {
  // Reading goes on from where the decoder stands; it must outlive the source.
  audio::Decoder* d = &decoder;
  return ConvertedSource([d](float* out, int64_t maxFrames) { return d->read(out, maxFrames); },
                         decoder.info().sampleRate, decoder.info().channels, decoder.info().frames, outRate,
                         outChannels);
}

int64_t ConvertedSource::read(float* out, int64_t maxFrames) {
  if (!converter_->ok()) return audio::BadArgument;
  // Loops because a block may convert to less than one output frame while the resampler fills.
  while (int64_t(pending_.size() - pendingPos_) < outChannels_ && !ended_) {
    pending_.clear();
    pendingPos_ = 0;
    int64_t n = input_(in_.data(), kChunk);
    if (n < 0) return n;
    if (n > 0) {
      converter_->convert(in_.data(), n, pending_);
    } else {
      converter_->convert(nullptr, 0, pending_);  // what the resampler still holds
      ended_ = true;
    }
  }
  // May give fewer than asked: with 5000 frames pending and 3000 wanted, the calls return 3000,
  // then 2000, and only then is more input read.
  int64_t n = std::min<int64_t>(maxFrames, int64_t(pending_.size() - pendingPos_) / outChannels_);
  std::memcpy(out, pending_.data() + pendingPos_, size_t(n * outChannels_) * sizeof(float));
  pendingPos_ += size_t(n * outChannels_);
  return n;
}
