#include "components/player/BpmDetect.h"

#include "components/audio/Decoder.h"

#include <soundtouch/BPMDetect.h>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace player {

namespace {
constexpr int64_t kChunkFrames = 4096;
constexpr int kSecondsAnalysed = 120;  // enough for a steady beat; keeps long files quick

// The detector names a tempo for any sound, a steady tone or noise too. A beat is taken to be
// there only when the loudness rises and falls by some decibels, and does so again and again at
// one period between 40 and 240 beats per minute.
constexpr int kHopsPerSecond = 100;
constexpr double kFloorDb = -80;
constexpr double kMinSwingDb = 1.5;       // a tone or noise swings by a fraction of a decibel
constexpr double kMinCorrelation = 0.2;   // noise's loudness repeats by chance only
constexpr int kSmoothHops = kHopsPerSecond;  // slower level changes (fades) are no beat

bool hasBeat(const std::vector<double>& levelDb) {
  const size_t n = levelDb.size();
  if (n < size_t(4 * kHopsPerSecond)) return false;
  // The level less its one-second running mean.
  std::vector<double> prefix(n + 1, 0);
  for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + levelDb[i];
  std::vector<double> e(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t a = i >= size_t(kSmoothHops / 2) ? i - kSmoothHops / 2 : 0;
    const size_t b = std::min(n, i + kSmoothHops / 2 + 1);
    e[i] = levelDb[i] - (prefix[b] - prefix[a]) / double(b - a);
  }
  const double energy = std::inner_product(e.begin(), e.end(), e.begin(), 0.0);
  if (std::sqrt(energy / double(n)) < kMinSwingDb) return false;
  double best = 0;
  const size_t minLag = size_t(kHopsPerSecond * 60 / 240), maxLag = size_t(kHopsPerSecond * 60 / 40);
  for (size_t lag = minLag; lag <= maxLag && lag < n / 2; ++lag) {
    double sum = 0;
    for (size_t i = 0; i + lag < n; ++i) sum += e[i] * e[i + lag];
    best = std::max(best, sum / energy * double(n) / double(n - lag));
  }
  return best >= kMinCorrelation;
}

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
  const int64_t hop = std::max(1, rate / kHopsPerSecond);
  std::vector<double> levelDb;
  double hopEnergy = 0;
  int64_t inHop = 0;
  for (int64_t total = 0; total < int64_t(rate) * kSecondsAnalysed;) {
    if (cancel.load()) return 0;
    const int64_t n = decoder->read(buf.data(), kChunkFrames);
    if (n <= 0) break;
    for (int64_t i = 0; i < n; ++i) {
      for (int c = 0; c < used; ++c) {
        const float v = buf[size_t(i * ch + c)];
        two[size_t(i * used + c)] = v;
        hopEnergy += double(v) * v;
      }
      if (++inHop == hop) {
        levelDb.push_back(std::max(kFloorDb, 10 * std::log10(hopEnergy / double(hop * used) + 1e-30)));
        hopEnergy = 0;
        inHop = 0;
      }
    }
    detector.inputSamples(two.data(), int(n));
    total += n;
  }
  if (cancel.load() || !hasBeat(levelDb)) return 0;
  return detector.getBpm();
}

}  // namespace player
