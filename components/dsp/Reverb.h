#pragma once
// Echo/reverb: a bank of parallel feedback combs (damped in the loop, so that high frequencies
// die first, as in a room) followed by two allpass diffusers. Each channel has its own bank with
// slightly different spacings for width. out = dry + mix * wet, saturated.
#include "components/dsp/DelayLine.h"
#include "components/dsp/Processor.h"

#include <vector>

namespace dsp {

struct ReverbSettings {
  double spacingMs = 70;    // longest comb; the others spread down to half of it
  double decay = 0.75;      // feedback of each comb per round, 0..0.98
  double inputGain = 0.5;   // level fed into the combs
  double mix = 0.4;         // wet level in the output
  double dampingHz = 8000;  // corner of the low-pass inside the loop
  int lines = 10;           // number of combs, 1..16
};

// The echo/reverb window's call: delay time 1..10 (comb spacing in tens of ms), depth 10..95 %
// (wet level in the output), gain 10..95 % (level fed into the echoes), echo rate 10..95 %
// (each echo keeps this share of the previous one: the tail's length), damping corner in Hz
// (8000.0 from the window), number of echo lines (10 from the window).
ReverbSettings reverbSettings(double delayTime, double depthPercent, double gainPercent,
                              double echoRatePercent, double dampingHz, int lines);

class Reverb final : public Processor {
public:
  Reverb() = default;
  explicit Reverb(const ReverbSettings& s) : s_(s) {}

  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override;

private:
  struct Comb {
    int64_t delay = 1;
    float store = 0;
  };
  struct Allpass {
    DelayLine line;
    int64_t delay = 1;
  };
  void runCombs(int c, const float* x, int64_t frames, float* sums);

  ReverbSettings s_;
  int channels_ = 0;
  int lines_ = 0;
  std::vector<Comb> combs_;        // channel-major: c * lines_ + k
  std::vector<float> rings_;       // each comb's past inputs: a ring of ringMask_ + 1, same order
  uint64_t ringMask_ = 0, pos_ = 0;  // every ring is written at pos_ & ringMask_
  std::vector<Allpass> allpass_;   // two per channel
  float decay_ = 0, damp_ = 0, input_ = 0, mix_ = 0, norm_ = 1;
};

}  // namespace dsp
