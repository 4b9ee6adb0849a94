#pragma once
// How the effects run a dsp::Processor over a range of the held sound: in blocks, in place, the
// result held inside full scale. A processor whose output lags its input (FFT convolution, short-
// time spectra, look-ahead) has that lag taken out, so the range keeps its place and its length.
#include "components/audio/SampleStore.h"

#include <cstdint>

namespace dsp {
class Processor;
}

namespace soundeditor {

struct EffectSpan {
  audio::SampleStore* store = nullptr;
  int64_t begin = 0;
  int64_t frames = 0;
  audio::ChannelMask mask = audio::kAllChannels;
  audio::ProgressFn progress;
};

// 0 or a negative audio::Error.
int processSpan(const EffectSpan& span, dsp::Processor& processor);
// The same for a processor whose output runs `latency` frames behind its input, prepared by the
// caller for the store's rate and channels: the range is fed through followed by `latency` frames
// of silence, and the first `latency` frames out are dropped.
int processSpanDelayed(const EffectSpan& span, dsp::Processor& processor, int64_t latency);

}  // namespace soundeditor
