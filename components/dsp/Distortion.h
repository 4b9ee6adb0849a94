#pragma once
// Soft-clipping distortion: low-pass before the shaper (so that the harmonics do not fold back),
// tanh shaping at a drive, then an output level. Wet and dry mixed.
#include "components/dsp/Biquad.h"
#include "components/dsp/Processor.h"

namespace dsp {

struct DistortionSettings {
  double driveDb = 24;       // gain into the shaper
  double outputDb = -6;      // level after it
  double lowpassHz = 8000;   // before the shaper
  double mix = 1;            // 0 dry .. 1 only the distorted sound
};

class Distortion final : public Processor {
public:
  Distortion() = default;
  explicit Distortion(const DistortionSettings& s) : s_(s) {}
  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override { pre_.reset(); }

private:
  DistortionSettings s_;
  Biquad pre_;
  int channels_ = 0;
  float drive_ = 1, out_ = 1, mix_ = 1;
  std::vector<float> dry_;  // one block of the dry sound for the mix
};

// Amplitude modulation by a slow wave (triangle or square) at rateHz: the "gargle".
class Gargle final : public Processor {
public:
  explicit Gargle(double rateHz = 20, bool square = false) : rateHz_(rateHz), square_(square) {}
  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override { phase_ = 0; }

private:
  double rateHz_;
  bool square_;
  double step_ = 0, phase_ = 0;
  int channels_ = 0;
};

}  // namespace dsp
