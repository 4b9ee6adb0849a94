#pragma once
// The synthesis engine: nineteen formulas evaluated sample by sample, shaped by echo, stagger,
// repeat and the envelope; a drawing pass (one value per pixel column) and a sound pass.
#include "generator/engine/GeneratorState.h"

#include <QStringList>
#include <cmath>
#include <cstdint>
#include <vector>

namespace morquel {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline double roundEven(double v) { return std::nearbyint(v); }
inline int32_t roundToInt(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
inline float limit16(float v) { return v < -32768.f ? -32768.f : (v > 32767.f ? 32767.f : v); }

// The nineteen list texts, in order.
const QStringList& formulaListTexts();

// Uniform Singles in [0, 1) for formula 4. Seeded the same way in every run, so the noise
// repeats from one start to the next.
class UniformRandom {
public:
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
  }

private:
  uint32_t state_ = 0x5EED1234u;
};

// What a formula needs besides its arguments.
struct FormulaContext {
  double Omega = 0;
  double Period = 1;
  bool AbsoluteOn = false;
  UniformRandom* rnd = nullptr;
};

// One formula value. m is the gain of formulas 1, 2, 7 and 8 (1 drawing, 4 sound).
// A value that cannot be computed (non-finite) counts as 0.
double FormulaValue(int32_t formulaIndex, double A, double x, int32_t n, int32_t m, const FormulaContext& ctx);

// Echo, stagger and repeat read earlier values of the pass through this view; index 1.. for the
// sound pass, 0.. for the drawing pass.
struct EarlierValues {
  const float* display = nullptr;   // DisplayValues, when drawing
  const int16_t* samples = nullptr; // Samples16, in the sound pass (element 0 unused)
  int32_t lo = 0, hi = 0;           // valid index range
  int32_t written = INT32_MAX;      // sound pass: samples from here on are not rendered yet and read as 0
  float at(double index) const {
    int32_t j = roundToInt(index);
    if (j < lo) j = lo;
    if (j > hi) j = hi;
    if (display) return display[j];
    return j < written ? static_cast<float>(samples[j]) : 0.f;
  }
};

void ApplyEcho(const GeneratorState& st, float& y, int32_t i, int32_t count, const EarlierValues& earlier);
void ApplyRepeat(const GeneratorState& st, float& y, int32_t i, int32_t count, const EarlierValues& earlier);
// One step of the envelope: changes the amplitude for the next value.
void StepRamp(const GeneratorState& st, double& A, int32_t i, int32_t count, double target);

// Result of the drawing pass: the value and the vertical line of each pixel column.
struct WaveDrawing {
  int W = 0, H = 0;
  float halfH = 0;
  std::vector<float> DisplayValues;  // 0..W
  struct Line { int c; float yEnd; };
  std::vector<Line> lines;           // from (c, yEnd) to (c, halfH), in drawing order
};

WaveDrawing DrawPass(const GeneratorState& st, int W, int H, float Amplitude, float Frequency, UniformRandom& rnd);

// Result of the sound pass: the samples of the chosen width (element 0 unused, 1..NumSamples).
struct SoundBuffers {
  int32_t NumSamples = 0;
  std::vector<int16_t> Samples16;
  std::vector<uint8_t> Samples8;  // only for 8-bit sounds
};

int32_t soundSampleCount(float Duration, int32_t SampleRate);
// The sound pass written straight into out[0 .. soundSampleCount) (sample k at out[k - 1]), block
// by block; nothing needs to be cleared first.
void RenderSamples(const GeneratorState& st, float Amplitude, float Frequency, float Duration, UniformRandom& rnd,
                   int16_t* out);
// The sound pass as buffers (16-bit always, 8-bit too for 8-bit sounds).
SoundBuffers SoundPass(const GeneratorState& st, float Amplitude, float Frequency, float Duration, UniformRandom& rnd);
// 8-bit byte of a 16-bit value: truncated division by 256, offset 128.
inline uint8_t eightBit(int32_t v16) {
  int32_t b = v16 / 256 + 128;
  return static_cast<uint8_t>(b < 0 ? 0 : (b > 255 ? 255 : b));
}
void ReverseSamples(SoundBuffers& s, int16_t bitsIndex);

}  // namespace morquel
