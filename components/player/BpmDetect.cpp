#include "components/player/BpmDetect.h"

#include "components/audio/Decoder.h"

#include <soundtouch/BPMDetect.h>
#include <vector>

namespace player {

namespace {
constexpr int64_t kChunkFrames = 4096;
constexpr int kSecondsAnalysed = 120;  // enough for a steady beat; keeps long files quick
}  // namespace

float detectBpm(const QString& path, const std::atomic<bool>& cancel) {
  auto decoder = audio::Decoder::open(path);
  if (!decoder) return 0;
  const int rate = decoder->info().sampleRate;
  const int ch = decoder->info().channels;
  if (rate <= 0 || ch <= 0) return 0;
  // The detector takes one or two channels; more are cut to the first two.
  const int used = std::min(ch, 2);
  soundtouch::BPMDetect detector(used, rate);
  std::vector<float> buf(size_t(kChunkFrames) * ch), two(size_t(kChunkFrames) * used);
  for (int64_t total = 0; total < int64_t(rate) * kSecondsAnalysed;) {
    if (cancel.load()) return 0;
    const int64_t n = decoder->read(buf.data(), kChunkFrames);
    if (n <= 0) break;
    for (int64_t i = 0; i < n; ++i)
      for (int c = 0; c < used; ++c) two[size_t(i * used + c)] = buf[size_t(i * ch + c)];
    detector.inputSamples(two.data(), int(n));
    total += n;
  }
  return cancel.load() ? 0 : detector.getBpm();
}

}  // namespace player
