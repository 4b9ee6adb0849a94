/*
 * Works on each stereo spectrum in place: the part that left and right share is subtracted from
 * both, bin by bin, and then the gain is applied.
 */
#include "components/dsp/CentreCut.h"

#include "components/dsp/Window.h"

#include <algorithm>
#include <cmath>

namespace dsp {

CentreCut::CentreCut(double attenuation, double gain, double cutoffHz)
    : SpectralProcessor(makeWindow(WindowKind::Hanning, kWindow, false)),
      attenuation_(float(std::clamp(attenuation, 0.0, 1.0))),
      gain_(float(std::max(gain, 0.0))),
      cutoffHz_(cutoffHz) {}

void CentreCut::processFrame(float* const* spectra) {
  // Without exactly two channels nothing is changed, not even by the gain.
  if (channels() != 2) return;
  float* l = spectra[0];
  float* r = spectra[1];
  for (int b = 0; b < bins(); ++b) {
    float* lb = l + 2 * b;
    float* rb = r + 2 * b;
    if (binHz(b) >= cutoffHz_) {
      const float dl = std::hypot(lb[0], lb[1]), dr = std::hypot(rb[0], rb[1]);
      const float side = std::hypot(lb[0] - rb[0], lb[1] - rb[1]);
      // A silent bin gives 0 instead of 0 / 0. With L = 1, R = 0.5 and full attenuation w is 2/3
      // and 0.5 comes off both.
      const float w = dl + dr > 0 ? std::clamp(1.f - side / (dl + dr), 0.f, 1.f) : 0.f;
      const float k = attenuation_ * w * 0.5f;
      const float cr = k * (lb[0] + rb[0]), ci = k * (lb[1] + rb[1]);
      lb[0] -= cr, lb[1] -= ci;
      rb[0] -= cr, rb[1] -= ci;
    }
    lb[0] *= gain_, lb[1] *= gain_;
    rb[0] *= gain_, rb[1] *= gain_;
  }
}

}  // namespace dsp
