/*
 * Fills window tables by sampling a shape at evenly spaced points. makeWindow() sets the spacing
 * and valueAt() gives the shape's height at each point.
 */
#include "components/dsp/Window.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Modified Bessel function of the first kind, order 0 (series; converges fast for beta < 50).
double besselI0(double x) {
  double sum = 1, term = 1;
  // Each term comes from the one before: x = 2 gives 1 + 1 + 0.25 + 0.028 and so on, about 2.28.
  for (int k = 1; k < 200 && term > 1e-12 * sum; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
  }
  return sum;
}

// Signs alternate from plus: for {0.5, 0.5} the sum is 0 at t = 0 and 1 at t = 0.5.
double cosineSum(double t, std::initializer_list<double> a) {
  double v = 0, sign = 1;
  int k = 0;
  for (double ak : a) {
    v += sign * ak * std::cos(2 * kPi * k * t);
    sign = -sign;
    ++k;
  }
  return v;
}

// t runs over [0, 1]: 0 and 1 are the window's ends.
double valueAt(WindowKind kind, double t, double beta) {
  switch (kind) {
    case WindowKind::Rectangular: return 1;
    case WindowKind::Bartlett: return 1 - std::abs(2 * t - 1);
    case WindowKind::Hanning: return cosineSum(t, {0.5, 0.5});
    case WindowKind::Hamming: return cosineSum(t, {0.54, 0.46});
    case WindowKind::Blackman: return cosineSum(t, {0.42, 0.5, 0.08});
    case WindowKind::Harris: return cosineSum(t, {0.35875, 0.48829, 0.14128, 0.01168});
    case WindowKind::Gaussian: {
      const double u = (t - 0.5) * 6;  // sigma = length / 6
      return std::exp(-0.5 * u * u);
    }
    case WindowKind::Welch: {
      const double u = 2 * t - 1;
      return 1 - u * u;
    }
    case WindowKind::Kaiser: {
      const double u = 2 * t - 1;
      return besselI0(beta * std::sqrt(std::max(0.0, 1 - u * u))) / besselI0(beta);
    }
  }
  return 1;
}

}  // namespace

std::vector<float> makeWindow(WindowKind kind, int length, bool symmetric, double kaiserBeta) {
  std::vector<float> w(size_t(std::max(length, 0)));
  if (length == 1) w[0] = 1;
  if (length <= 1) return w;
  // For length 4, symmetric puts t at 0, 1/3, 2/3 and 1; periodic stops at 0.75, as the next
  // period supplies the 1.
  const double span = symmetric ? length - 1 : length;
  for (int i = 0; i < length; ++i) w[size_t(i)] = float(valueAt(kind, i / span, kaiserBeta));
  return w;
}

}  // namespace dsp
