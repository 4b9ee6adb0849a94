#pragma once
// Adds noise at a level: the RMS of the added noise is levelDb dBFS (a full-scale sine's RMS is
// -3 dBFS). Gaussian noise has that standard deviation; white noise is uniform with that RMS.
#include "components/dsp/Processor.h"

#include <cstdint>
#include <random>

namespace dsp {

enum class NoiseKind { Gaussian = 1, White = 2 };

class AddNoise final : public Processor {
public:
  AddNoise(double levelDb, NoiseKind kind, uint32_t seed = 0x5eed);
  void prepare(int, int channels) override { channels_ = channels; }
  void process(float* interleaved, int64_t frames) override;
  void reset() override {}

private:
  double rms_;
  NoiseKind kind_;
  std::mt19937 rng_;
  std::normal_distribution<float> normal_{0.f, 1.f};
  std::uniform_real_distribution<float> uniform_{-1.f, 1.f};
  int channels_ = 0;
};

}  // namespace dsp
