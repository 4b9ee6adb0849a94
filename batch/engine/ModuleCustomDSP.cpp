/*
 * Passes the engine's sample buffers to the echo and balance routines, which count in frames and
 * not in bytes.
 */
#include "batch/engine/ModuleCustomDSP.h"

#include "components/dsp/CustomDspSamples.h"

namespace batch {

int16_t nBalancePercent = 0;

namespace {
dsp::CrossEcho& echo() {
  static dsp::CrossEcho memory;
  return memory;
}
// 4096 bytes make 512 frames of two floats; zero or less makes none.
int64_t framesOf(int32_t byteCount) { return byteCount > 0 ? byteCount / int64_t(2 * sizeof(float)) : 0; }
}  // namespace

void ReverbDspCallback(float* samples, int32_t byteCount, int32_t) { echo().process(samples, framesOf(byteCount)); }

void BalanceDspCallback(float* samples, int32_t byteCount, int32_t) {
  dsp::balanceStereo(samples, framesOf(byteCount), nBalancePercent);
}

}  // namespace batch
