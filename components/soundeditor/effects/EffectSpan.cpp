/*
 * Runs a processor over a span of the store, either directly or with its output lag taken out. The
 * delayed form hands the store a source that pulls samples, processes them and skips the first
 * ones that come out.
 */
#include "components/soundeditor/effects/EffectSpan.h"

#include "components/dsp/Gain.h"
#include "components/dsp/Processor.h"
#include "components/editor/Transform.h"

#include <algorithm>

namespace soundeditor {

int processSpan(const EffectSpan& s, dsp::Processor& p) {
  return editor::processRange(*s.store, s.begin, s.frames, s.mask, p, s.progress);
}

int processSpanDelayed(const EffectSpan& s, dsp::Processor& p, int64_t latency) {
  const int ch = s.store->channels();
  const int64_t end = s.begin + s.frames;
  int64_t readPos = s.begin, dropped = 0, made = 0;
  audio::SourceFn source = [&](float* out, int64_t maxFrames) -> int64_t {
    const int64_t want = std::min(maxFrames, s.frames - made);
    if (want <= 0) return 0;
    int64_t got = 0;
    while (got < want) {
      // While the lag is being dropped, the same part of `out` is used again and again.
      const int64_t n = dropped < latency ? std::min(want - got, latency - dropped) : want - got;
      float* dst = out + got * ch;
      // Past the range's end the processor gets zeros. With 5000 frames and a latency of 1000, a
      // first call for 4096 drops 1000, then feeds 4000 stored frames and 96 zeros.
      const int64_t stored = std::clamp<int64_t>(end - readPos, 0, n);
      s.store->read(readPos, stored, dst);
      std::fill(dst + stored * ch, dst + n * ch, 0.f);
      readPos += stored;
      p.process(dst, n);
      if (dropped < latency)
        dropped += n;
      else
        got += n;
    }
    dsp::saturate(out, want * ch);
    made += want;
    return want;
  };
  return s.store->replace(s.begin, s.frames, source, s.mask, s.frames, s.progress);
}

}  // namespace soundeditor
