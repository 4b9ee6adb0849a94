#pragma once
// Vocal removal on a stereo sound: what both channels carry alike (the centre, where a singer
// usually stands) is taken out above a cut-off frequency, what lies to one side is kept.
// Per frequency bin of a short-time spectrum, the centre share is w = 1 - |L - R| / (|L| + |R|)
// (1 for identical channels, 0 for a sound in one channel only or in opposite phase); then
// L' = L - a w (L + R) / 2 and R' = R - a w (L + R) / 2 with a the attenuation (0..1), for bins
// at or above the cut-off; lower bins are kept. The result is scaled by `gain` (linear).
#include "components/dsp/FftProcessing.h"

namespace dsp {

class CentreCut final : public SpectralProcessor {
public:
  static constexpr int kWindow = 2048;
  CentreCut(double attenuation, double gain, double cutoffHz);

protected:
  void processFrame(float* const* spectra) override;

private:
  float attenuation_, gain_;
  double cutoffHz_;
};

}  // namespace dsp
