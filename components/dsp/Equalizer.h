#pragma once
// A graphic/parametric equaliser: peaking bands, each made at a centre frequency with a width in
// semitones and a gain in dB. Gains may change from another thread while process() runs (the
// player's sliders); the curve follows at the next block without locks or allocation.
#include "components/dsp/Biquad.h"
#include "components/dsp/Processor.h"

#include <array>
#include <atomic>
#include <vector>

namespace dsp {

class Equalizer final : public Processor {
public:
  static constexpr int kMaxBands = 32;

  // Adds (or, for an index already made, remakes) band `index` (0-based, below kMaxBands).
  // bandwidthSemitones: width between the half-gain points, 12 = one octave.
  // Returns false for an index out of range. Not to be called while process() runs.
  bool createBand(int index, double centreHz, double bandwidthSemitones, double gainDb);
  // Safe from any thread at any time; a band not created yet ignores it.
  void setGain(int index, double gainDb);
  double gain(int index) const;
  int bandCount() const { return bands_.load(std::memory_order_acquire); }
  // The curve of every band at this rate (used by tests against the analytic response).
  std::vector<BiquadCoefficients> coefficients(int sampleRate) const;

  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override;

private:
  struct Band {
    double centreHz = 1000;
    double octaves = 1;
    std::atomic<float> gainDb{0};
    std::atomic<bool> changed{true};
    BiquadCoefficients c;
    bool flat = true;
  };
  void refresh(Band& b);
  FilterShape shapeOf(const Band& b, double gainDb) const;

  std::array<Band, kMaxBands> band_;
  std::atomic<int> bands_{0};
  int rate_ = 0;
  int channels_ = 0;
  std::vector<double> z_;  // z1, z2 per band and channel: (band * channels + channel) * 2
};

// The editor's twelve-band equaliser: each band one octave wide, gains in dB (+-20 on the
// dialog) at the frequencies given; a band of 0 dB is left out of the work.
void setUpGraphicEqualizer(Equalizer& eq, const std::vector<double>& gainsDb,
                           const std::vector<double>& centresHz);

}  // namespace dsp
