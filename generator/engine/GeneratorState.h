#pragma once
// The generator's settings, written by the window and the presets, read by the synthesis engine.
#include <array>
#include <cstdint>

namespace morquel {

// The generator's own value of pi (not the usual 3.14159265...); every formula uses it.
constexpr double PiValue = 3.14159625;
constexpr double TwoPiValue = 6.2831925;
constexpr double ThreeHalvesPi = 4.712394375;

enum RampKindValue : int32_t { RampRiseFall = 0, RampFallRise = 1, RampNone = 2 };

struct GeneratorState {
  int32_t FormulaIndex = 2;
  int32_t SampleRate = 44100;
  int16_t BitsIndex = 0;  // 0 = 8-bit, 1 = 16-bit
  bool EchoOn = false;
  float EchoCount = 7;
  bool StaggerOn = false;
  bool RepeatOn = false;
  float RepeatCount = 2;
  int32_t RampKind = RampRiseFall;
  std::array<float, 3> RampFrac{0.14f, 0.5f, 0.0f};
  bool ReverseOn = false;
  bool AbsoluteOn = false;
};

// Sample-rate step of the fourth scroll bar (1..4) to samples per second; 0 for any other step.
int32_t rateForStep(int step);
// The reverse: 1..4, or 0 for a rate that has no step.
int rateStep(int32_t sampleRate);

}  // namespace morquel
