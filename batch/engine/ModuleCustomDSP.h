#pragma once
// The batch programs' own custom-DSP callbacks: a cross-fed echo (reverb) and a balance. Their
// state lives for the whole program (module values, never reset): the echo memory carries from
// one application to the next, and the balance is set before each application.
#include <cstdint>

namespace batch {

// The internal balance DSP's value, -100..100.
extern int16_t nBalancePercent;

// The callbacks the engine calls with interleaved stereo float frames, processed in place.
void ReverbDspCallback(float* samples, int32_t byteCount, int32_t user);
void BalanceDspCallback(float* samples, int32_t byteCount, int32_t user);

}  // namespace batch
