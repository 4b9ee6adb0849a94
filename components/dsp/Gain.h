#pragma once
// Level changes: gain with saturation, linear fades, polarity inversion, silence, and the
// arithmetic of levels shared by the other effects.
#include "components/dsp/Processor.h"

#include <cstdint>
#include <vector>

namespace dsp {

// Holds a sample inside full scale instead of letting it wrap when stored as an integer.
inline float saturate(float v) { return v > 1.f ? 1.f : (v < -1.f ? -1.f : (v == v ? v : 0.f)); }
void saturate(float* interleaved, int64_t samples);
double dbToLinear(double db);
double linearToDb(double linear);  // -inf for 0

// Multiplies by percent / 100 (100 = unchanged) and saturates.
class Amplify final : public Processor {
public:
  explicit Amplify(double percent = 100) { setPercent(percent); }
  void setPercent(double percent);
  double factor() const { return factor_; }
  void prepare(int, int channels) override { channels_ = channels; }
  void process(float* interleaved, int64_t frames) override;
  void reset() override {}

private:
  double factor_ = 1;
  int channels_ = 0;
};

// Linear gain ramp from startPercent to endPercent across `totalFrames` frames, fed in order
// in blocks of any size (100 = source level, 0 = silence).
class Fade final : public Processor {
public:
  Fade(double startPercent, double endPercent, int64_t totalFrames);
  void prepare(int, int channels) override { channels_ = channels; }
  void process(float* interleaved, int64_t frames) override;
  void reset() override { done_ = 0; }

private:
  double start_, end_;
  int64_t total_;
  int64_t done_ = 0;
  int channels_ = 0;
};

// Gain along straight lines between points (position as a share 0..1 of `totalFrames`, gain
// factor), fed in order in blocks of any size; before the first point and after the last the
// gain stays at that point's. Points need not be given in order.
class GainEnvelope final : public Processor {
public:
  struct Point {
    double position;
    double gain;
  };
  GainEnvelope(std::vector<Point> points, int64_t totalFrames);
  void prepare(int, int channels) override { channels_ = channels; }
  void process(float* interleaved, int64_t frames) override;
  void reset() override { done_ = 0; }
  double gainAt(double position) const;

private:
  std::vector<Point> points_;
  int64_t total_;
  int64_t done_ = 0;
  int channels_ = 0;
};

// Turns the polarity over (x -> -x).
class Invert final : public Processor {
public:
  void prepare(int, int channels) override { channels_ = channels; }
  void process(float* interleaved, int64_t frames) override;
  void reset() override {}

private:
  int channels_ = 0;
};

// Every sample to 0, the length unchanged.
class Silence final : public Processor {
public:
  void prepare(int, int channels) override { channels_ = channels; }
  void process(float* interleaved, int64_t frames) override;
  void reset() override {}

private:
  int channels_ = 0;
};

// Peak normalisation: the factor that brings `peak` to percent of full scale (1 when peak is 0).
double normalizeFactor(double peak, double percent);
// Largest absolute sample of channel `channel` (or of all channels for -1).
double peakOf(const float* interleaved, int64_t frames, int channels, int channel = -1);

}  // namespace dsp
