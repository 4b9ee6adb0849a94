#pragma once
// Second-order filters (the audio cookbook designs) and the way the filter dialogs' numbers map
// onto them. One Biquad filters every channel with the same curve and its own state.
#include "components/dsp/Processor.h"

#include <array>
#include <vector>

namespace dsp {

enum class FilterKind { LowPass, HighPass, BandPass, Notch, LowShelf, HighShelf, Peak };

// Normalised coefficients (a0 = 1): y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
struct BiquadCoefficients {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

struct FilterShape {
  FilterKind kind = FilterKind::LowPass;
  double frequencyHz = 1000;  // corner (pass, shelf) or centre (band, notch, peak)
  double q = 0.7071;          // pass, band and notch filters: resonance / sharpness
  double gainDb = 0;          // shelves and peak
  double slope = 1;           // shelves: 1 = steepest without overshoot
  double bandwidthOctaves = 1;  // peak: width between the half-gain points
};

// "Steep" (1..100) of the filter dialogs as Q on a log scale: 50 is 0.707 (Butterworth),
// every 25 more doubles it (100 = 2.83), every 25 less halves it (1 = 0.18). Higher is sharper.
double qFromSteep(double steep);
// Ratio = sample rate / frequency, as the filter calls pass it. Returns 0 for a ratio <= 0.
double frequencyFromRatio(double ratio, int sampleRate);
// The highest corner a biquad can take at this rate; higher requests are held here so that a
// frequency at or above half the sample rate still gives a stable, finite filter.
double highestCorner(int sampleRate);

BiquadCoefficients designBiquad(const FilterShape& shape, int sampleRate);
// Analytic magnitude response of the coefficients at `hz`, in dB.
double responseDb(const BiquadCoefficients& c, double hz, int sampleRate);

// Filters channel `first` (and, when `stereo`, channel first + 1 alongside it: the two
// recursions run side by side, which nearly halves the time) of an interleaved block.
// z holds z1, z2 of each filtered channel in turn.
void runBiquad(const BiquadCoefficients& c, double* z, float* interleaved, int64_t frames, int channels,
               int first, bool stereo);
// `count` filters one after the other over the same channel(s) (a cascade, equaliser bands),
// z of filter k in states[k]: the same samples as runBiquad for each in turn, in about half
// the time, since the recursions of up to four filters run side by side.
void runBiquads(const BiquadCoefficients* const* stages, double* const* states, int count, float* interleaved,
                int64_t frames, int channels, int first, bool stereo);

class Biquad final : public Processor {
public:
  Biquad() = default;
  explicit Biquad(const FilterShape& shape) : shape_(shape) {}

  // Takes effect at the next prepare() or at once when prepared (no allocation).
  void setShape(const FilterShape& shape);
  const FilterShape& shape() const { return shape_; }
  const BiquadCoefficients& coefficients() const { return c_; }

  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override;

private:
  FilterShape shape_;
  BiquadCoefficients c_;
  int rate_ = 0;
  int channels_ = 0;
  std::vector<double> z_;  // z1, z2 per channel
};

}  // namespace dsp
