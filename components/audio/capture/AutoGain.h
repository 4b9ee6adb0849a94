#pragma once
// Automatic gain control of a recording: the peak level of each 10 ms is kept between a low and
// a high level (dBFS) by a gain that moves at most 20 dB per attack time. Sound below the gate
// (room noise, silence) holds the gain, so pauses are not pumped up to the low level.
#include <cstdint>

namespace audio {

class AutoGain {
public:
  static constexpr double kGateDb = -80.0;
  static constexpr double kMaxGainDb = 40.0;
  static constexpr double kMinGainDb = -60.0;

  AutoGain(int sampleRate, int channels, double lowDb, double highDb, double attackMs);
  // In place; output clipped to full scale.
  void process(float* interleaved, int64_t frames);
  double gainDb() const { return gainDb_; }

private:
  double targetFor(double levelDb) const;
  void processChunk(float* x, int64_t frames);

  int channels_;
  int64_t chunkFrames_;
  double lowDb_, highDb_;
  double stepDb_;  // the most the gain may move per chunk
  double gainDb_ = 0.0;
};

}  // namespace audio
