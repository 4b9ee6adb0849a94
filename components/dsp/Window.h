#pragma once
// Window functions for FIR design (symmetric: both ends alike, for a linear-phase filter) and for
// short-time spectra (periodic: the window repeats seamlessly at its hop).
#include <vector>

namespace dsp {

enum class WindowKind { Rectangular, Bartlett, Hanning, Hamming, Blackman, Harris, Gaussian, Welch, Kaiser };

// `length` values; Kaiser takes `kaiserBeta` (8.6: side lobes near -90 dB). Gaussian has a
// standard deviation of a sixth of the length (ends near -40 dB); Harris is the four-term
// Blackman-Harris window.
std::vector<float> makeWindow(WindowKind kind, int length, bool symmetric, double kaiserBeta = 8.6);

}  // namespace dsp
