#include "components/dsp/Biquad.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace dsp {

namespace {

constexpr double kPi = 3.14159265358979323846;

double clampedQ(double q) { return std::clamp(std::isfinite(q) ? q : 0.7071, 0.01, 100.0); }

BiquadCoefficients normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

struct Angle {
  double w0, cosw, sinw;
};

Angle angleOf(double hz, int rate) {
  double f = std::clamp(hz, 1.0, highestCorner(rate));
  double w0 = 2 * kPi * f / rate;
  return {w0, std::cos(w0), std::sin(w0)};
}

BiquadCoefficients passOrBand(const FilterShape& s, const Angle& a) {
  double alpha = a.sinw / (2 * clampedQ(s.q));
  double c = a.cosw;
  switch (s.kind) {
    case FilterKind::LowPass:
      return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    case FilterKind::HighPass:
      return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    case FilterKind::BandPass:  // 0 dB at the centre
      return normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
    default:  // Notch
      return normalised(1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha);
  }
}

BiquadCoefficients shelf(const FilterShape& s, const Angle& a) {
  double A = std::pow(10.0, s.gainDb / 40);
  double slope = std::clamp(std::isfinite(s.slope) ? s.slope : 1.0, 0.01, 1.0);
  double alpha = a.sinw / 2 * std::sqrt(std::max(1e-9, (A + 1 / A) * (1 / slope - 1) + 2));
  double c = a.cosw, r = 2 * std::sqrt(A) * alpha;
  if (s.kind == FilterKind::LowShelf)
    return normalised(A * ((A + 1) - (A - 1) * c + r), 2 * A * ((A - 1) - (A + 1) * c),
                      A * ((A + 1) - (A - 1) * c - r), (A + 1) + (A - 1) * c + r,
                      -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - r);
  return normalised(A * ((A + 1) + (A - 1) * c + r), -2 * A * ((A - 1) + (A + 1) * c),
                    A * ((A + 1) + (A - 1) * c - r), (A + 1) - (A - 1) * c + r,
                    2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - r);
}

BiquadCoefficients peak(const FilterShape& s, const Angle& a) {
  double A = std::pow(10.0, s.gainDb / 40);
  double bw = std::clamp(std::isfinite(s.bandwidthOctaves) ? s.bandwidthOctaves : 1.0, 0.01, 8.0);
  double alpha = a.sinw * std::sinh(std::log(2.0) / 2 * bw * a.w0 / a.sinw);
  double c = a.cosw;
  return normalised(1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A);
}

}  // namespace

double qFromSteep(double steep) {
  if (!std::isfinite(steep)) steep = 50;
  return 0.70710678 * std::pow(2.0, (std::clamp(steep, 1.0, 100.0) - 50) / 25);
}

double frequencyFromRatio(double ratio, int sampleRate) {
  if (!(ratio > 0) || !std::isfinite(ratio)) return 0;
  return sampleRate / ratio;
}

double highestCorner(int sampleRate) { return 0.49 * sampleRate; }

BiquadCoefficients designBiquad(const FilterShape& shape, int sampleRate) {
  if (sampleRate <= 0 || !(shape.frequencyHz > 0) || !std::isfinite(shape.gainDb)) return {};
  Angle a = angleOf(shape.frequencyHz, sampleRate);
  switch (shape.kind) {
    case FilterKind::LowShelf:
    case FilterKind::HighShelf:
      return shelf(shape, a);
    case FilterKind::Peak:
      return peak(shape, a);
    default:
      return passOrBand(shape, a);
  }
}

double responseDb(const BiquadCoefficients& c, double hz, int sampleRate) {
  std::complex<double> z1 = std::polar(1.0, -2 * kPi * hz / sampleRate);
  std::complex<double> z2 = z1 * z1;
  std::complex<double> h = (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
  return 20 * std::log10(std::max(std::abs(h), 1e-30));
}

void Biquad::setShape(const FilterShape& shape) {
  shape_ = shape;
  if (rate_ > 0) c_ = designBiquad(shape_, rate_);
}

void Biquad::prepare(int sampleRate, int channels) {
  rate_ = sampleRate;
  channels_ = channels;
  z_.assign(2 * size_t(std::max(channels, 0)), 0.0);
  c_ = designBiquad(shape_, rate_);
}

namespace {
// Keeps denormals from slowing the tail of a decay to a crawl.
double flushed(double z) { return std::abs(z) < 1e-25 ? 0 : z; }
}  // namespace

void runBiquad(const BiquadCoefficients& c, double* z, float* x, int64_t frames, int n, int first, bool stereo) {
  float* p = x + first;
  if (stereo) {
    double l1 = z[0], l2 = z[1], r1 = z[2], r2 = z[3];
    for (int64_t i = 0; i < frames; ++i, p += n) {
      double inL = p[0], inR = p[1];
      double outL = c.b0 * inL + l1, outR = c.b0 * inR + r1;
      l1 = c.b1 * inL - c.a1 * outL + l2;
      r1 = c.b1 * inR - c.a1 * outR + r2;
      l2 = c.b2 * inL - c.a2 * outL;
      r2 = c.b2 * inR - c.a2 * outR;
      p[0] = float(outL);
      p[1] = float(outR);
    }
    z[0] = flushed(l1), z[1] = flushed(l2), z[2] = flushed(r1), z[3] = flushed(r2);
    return;
  }
  double z1 = z[0], z2 = z[1];
  for (int64_t i = 0; i < frames; ++i, p += n) {
    double in = *p;
    double out = c.b0 * in + z1;
    z1 = c.b1 * in - c.a1 * out + z2;
    z2 = c.b2 * in - c.a2 * out;
    *p = float(out);
  }
  z[0] = flushed(z1), z[1] = flushed(z2);
}

void Biquad::process(float* x, int64_t frames) {
  for (int ch = 0; ch < channels_;) {
    bool pair = ch + 1 < channels_;
    runBiquad(c_, z_.data() + 2 * ch, x, frames, channels_, ch, pair);
    ch += pair ? 2 : 1;
  }
}

void Biquad::reset() { std::fill(z_.begin(), z_.end(), 0.0); }

}  // namespace dsp
