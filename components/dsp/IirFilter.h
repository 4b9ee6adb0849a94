#pragma once
// Fourth-order IIR filters, Butterworth (flattest pass band) or Bessel (steadiest delay), each a
// cascade of two biquads: low pass and high pass at f1; band pass = high pass at f1 then low pass
// at f2; band stop = low pass at f1 plus high pass at f2, run side by side and summed.
// Corners are the -3 dB points. Corners at or above 0.49 x the rate are held there.
#include "components/dsp/Biquad.h"
#include "components/dsp/Processor.h"

#include <vector>

namespace dsp {

enum class IirFamily { Bessel, Butterworth };
enum class IirKind { LowPass, HighPass, BandPass, BandStop };

class IirFilter final : public Processor {
public:
  IirFilter(IirFamily family, IirKind kind, double f1Hz, double f2Hz = 0);
  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override;

private:
  struct Branch {
    std::vector<BiquadCoefficients> stages;
    std::vector<double> z;  // z1, z2 per stage and channel
  };
  void addStages(Branch& b, FilterKind pass, double cornerHz) const;
  void run(Branch& b, float* x, int64_t frames);

  IirFamily family_;
  IirKind kind_;
  double f1_, f2_;
  int rate_ = 0;
  int channels_ = 0;
  Branch main_, side_;  // side_: the high pass of a band stop
  std::vector<float> sideBuffer_;
};

}  // namespace dsp
