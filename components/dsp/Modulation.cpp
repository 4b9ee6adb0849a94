/*
 * Maps slider values to delay settings and runs the swept delay they describe. The settings
 * functions work in milliseconds, Hz and shares of 1; prepare() clamps these, converts them to
 * frames and cycles per frame, and allocates the delay line, so it must come before process(). For
 * each frame, process() derives two delays from the LFO, then reads, feeds back and mixes each
 * channel before the line advances.
 */
#include "components/dsp/Modulation.h"

#include "components/dsp/Gain.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {
constexpr double kPi = 3.14159265358979323846;
// A NaN would pass through std::clamp unchanged, so it is replaced before clamping.
double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
LfoShape shapeOf(int waveform) { return waveform == 1 ? LfoShape::Triangle : LfoShape::Sine; }
}  // namespace

ModulationSettings chorusSettings(double delayRate, double mixDepth, double feedbackGain,
                                  double sweepDepth, double sweepRate, int waveform) {
  ModulationSettings s;
  s.delayMs = 5 + 0.25 * std::clamp(finite(delayRate, 50), 0.0, 100.0);
  // With both sliders at 50, the centre is 17.5 ms and the swing 17.5 * 50 / 400, about 2.19 ms.
  s.sweepMs = s.delayMs * std::clamp(finite(sweepDepth, 40), 0.0, 100.0) / 400;
  s.rateHz = std::clamp(finite(sweepRate, 100), 0.0, 100.0) / 100;
  s.mix = finite(mixDepth, 30) / 100;
  s.feedback = finite(feedbackGain, 2) / 100;
  s.shape = shapeOf(waveform);
  return s;
}

ModulationSettings flangerSettings(double delayRate, double mixDepth, double feedbackGain,
                                   double sweepDepth, double sweepRate, int waveform) {
  ModulationSettings s;
  s.delayMs = 0.1 * std::clamp(finite(delayRate, 50), 1.0, 100.0);
  // At 100 the swing equals the centre; prepare() then raises the centre so that the delay stays
  // at least one frame long.
  s.sweepMs = s.delayMs * std::clamp(finite(sweepDepth, 50), 0.0, 100.0) / 100;
  s.rateHz = std::clamp(finite(sweepRate, 5), 0.0, 100.0) / 100;
  s.mix = finite(mixDepth, 30) / 100;
  s.feedback = finite(feedbackGain, 10) / 100;
  s.shape = shapeOf(waveform);
  return s;
}

ModulationSettings vibratoSettings(double depthPercent, double frequencyHz, int waveform) {
  ModulationSettings s;
  s.rateHz = std::clamp(finite(frequencyHz, 3), 0.0, 1000.0);
  double swing = std::clamp(finite(depthPercent, 40), 0.0, 100.0) / 20;
  // Pitch deviation of a sine sweep is 2 pi f A; keep it at or below one half.
  if (s.rateHz > 0) swing = std::min(swing, 1000 * 0.5 / (2 * kPi * s.rateHz));
  s.sweepMs = swing;
  s.delayMs = swing + 1;
  s.mix = 1;
  s.feedback = 0;
  s.shape = shapeOf(waveform);
  s.stereoPhaseDeg = 0;
  return s;
}

void ModulatedDelay::prepare(int sampleRate, int channels) {
  channels_ = std::max(channels, 0);
  double perMs = sampleRate / 1000.0;
  centre_ = std::clamp(finite(s_.delayMs, 10), 0.0, 2000.0) * perMs;
  swing_ = std::clamp(finite(s_.sweepMs, 0), 0.0, 2000.0) * perMs;
  centre_ = std::max(centre_, swing_ + 1);  // the delay never goes below one frame
  step_ = sampleRate > 0 ? std::clamp(finite(s_.rateHz, 0), 0.0, sampleRate / 4.0) / sampleRate : 0;
  offset_ = finite(s_.stereoPhaseDeg, 0) / 360;
  mix_ = float(std::clamp(finite(s_.mix, 0.5), 0.0, 1.0));
  // Staying below 1 in size makes the repeats die away instead of building up.
  feedback_ = float(std::clamp(finite(s_.feedback, 0), -0.99, 0.99));
  line_.allocate(channels_, int64_t(std::ceil(centre_ + swing_)) + 2);
  phase_ = 0;
  // Needs step_ and offset_ to be set already, as it takes their sines and cosines.
  startPhasor();
}

void ModulatedDelay::reset() {
  line_.clear();
  phase_ = 0;
  startPhasor();
}

void ModulatedDelay::startPhasor() {
  sinNow_ = 0;
  cosNow_ = 1;
  sinStep_ = std::sin(2 * kPi * step_);
  cosStep_ = std::cos(2 * kPi * step_);
  sinOffset_ = std::sin(2 * kPi * offset_);
  cosOffset_ = std::cos(2 * kPi * offset_);
  renormalise_ = 0;
}

double ModulatedDelay::lfo(double phase) const {
  phase -= std::floor(phase);
  // The triangle starts at its low end: phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
  if (s_.shape == LfoShape::Triangle) return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
  return std::sin(2 * kPi * phase);
}

void ModulatedDelay::process(float* x, int64_t frames) {
  const bool sine = s_.shape == LfoShape::Sine;
  for (int64_t i = 0; i < frames; ++i) {
    float* f = x + i * channels_;
    double a, b;
    if (sine) {
      a = sinNow_;
      b = sinNow_ * cosOffset_ + cosNow_ * sinOffset_;  // sin(phase + offset)
      // The new sine waits in a local because the cosine update still needs the old one.
      double s = sinNow_ * cosStep_ + cosNow_ * sinStep_;
      cosNow_ = cosNow_ * cosStep_ - sinNow_ * sinStep_;
      sinNow_ = s;
      if (++renormalise_ == 4096) {  // rounding would let the phasor's length drift
        double len = std::sqrt(sinNow_ * sinNow_ + cosNow_ * cosNow_);
        sinNow_ /= len;
        cosNow_ /= len;
        renormalise_ = 0;
      }
    } else {
      a = lfo(phase_);
      b = lfo(phase_ + offset_);
    }
    double first = centre_ + swing_ * a;
    double second = centre_ + swing_ * b;
    for (int c = 0; c < channels_; ++c) {
      float wet = line_.readFractional(c, c == 1 ? second : first);
      // The line is written before f[c] is replaced, so it receives the dry sample plus feedback,
      // not the mixed output.
      line_.write(c, f[c] + feedback_ * wet);
      f[c] = saturate((1 - mix_) * f[c] + mix_ * wet);
    }
    line_.advance();
    phase_ += step_;
    // One subtraction is enough, since step_ is at most a quarter cycle.
    if (phase_ >= 1) phase_ -= 1;
  }
}

}  // namespace dsp
