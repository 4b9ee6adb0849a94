/*
 * Cuts the interleaved buffer into 10 ms chunks, takes each chunk's peak over all channels, and
 * scales the chunk in place. targetFor() names the gain that puts the peak on the nearer bound,
 * and processChunk() goes towards it by at most one step. The gain carries over between chunks and
 * calls, so audio must come in order.
 */
#include "components/audio/capture/AutoGain.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr double kChunkMs = 10.0;

double dbToLinear(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace

// Bounds given the wrong way round are swapped, and an attack below 1 ms counts as 1 ms. An attack
// of 200 ms gives a step of 20 * 10 / 200 = 1 dB per chunk.
AutoGain::AutoGain(int sampleRate, int channels, double lowDb, double highDb, double attackMs)
    : channels_(std::max(1, channels)),
      chunkFrames_(std::max<int64_t>(1, int64_t(sampleRate * kChunkMs / 1000.0))),
      lowDb_(std::min(lowDb, highDb)),
      highDb_(std::max(lowDb, highDb)),
      stepDb_(20.0 * kChunkMs / std::max(1.0, attackMs)) {}

double AutoGain::targetFor(double levelDb) const {
  if (levelDb < kGateDb) return gainDb_;
  const double out = levelDb + gainDb_;
  double target = gainDb_;
  if (out < lowDb_) target = lowDb_ - levelDb;
  else if (out > highDb_) target = highDb_ - levelDb;
  return std::clamp(target, kMinGainDb, kMaxGainDb);
}

void AutoGain::processChunk(float* x, int64_t frames) {
  const int64_t n = frames * channels_;
  float peak = 0.0f;
  for (int64_t i = 0; i < n; ++i) peak = std::max(peak, std::fabs(x[i]));
  // The -200 stands in for log10(0) and lies below the gate, so digital silence holds the gain.
  const double levelDb = peak > 0.0f ? 20.0 * std::log10(double(peak)) : -200.0;
  const double from = gainDb_;
  gainDb_ += std::clamp(targetFor(levelDb) - from, -stepDb_, stepDb_);
  // Ramp across the chunk so that a gain change makes no click.
  const double g0 = dbToLinear(from), g1 = dbToLinear(gainDb_);
  for (int64_t f = 0; f < frames; ++f) {
    // With f + 1 the last frame reaches g1, where the next chunk's ramp starts.
    const float g = float(g0 + (g1 - g0) * double(f + 1) / double(frames));
    for (int c = 0; c < channels_; ++c) {
      float& s = x[f * channels_ + c];
      s = std::clamp(s * g, -1.0f, 1.0f);
    }
  }
}

void AutoGain::process(float* interleaved, int64_t frames) {
  for (int64_t done = 0; done < frames; done += chunkFrames_)
    processChunk(interleaved + done * channels_, std::min(chunkFrames_, frames - done));
}

}  // namespace audio
