#pragma once
// Compressor and expander with an RMS level detector shared by all channels (the stereo image
// stays put). Levels in dBFS of the RMS, so a full-scale sine reads -3 dB.
//  - Compressor(threshold dB, rate %, RMS time ms): above the threshold, rate % of the excess is
//    taken off (50 % = 2:1, 100 % = nothing passes above the threshold).
//  - Expander(threshold dB, rate %, RMS time ms): below the threshold, the distance to it grows
//    by a factor 1 / (1 - rate %) (50 % = 1:2, 99 % and up = a gate, at most -100 dB).
// The RMS time is the time constant of the level detector (attack and release alike).
#include "components/dsp/Processor.h"

namespace dsp {

class Dynamics final : public Processor {
public:
  enum class Mode { Compress, Expand };
  Dynamics(Mode mode, double thresholdDb, double ratePercent, double rmsMs);

  // Gain in dB applied at a steady level (the static curve).
  double gainDbAt(double levelDb) const;

  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override;

private:
  Mode mode_;
  double threshold_, rate_, rmsMs_;
  double coeff_ = 0;
  double meanSquare_ = 0;
  double gain_ = 1;
  int channels_ = 0;
  int counter_ = 0;
};

}  // namespace dsp
