#pragma once
// The player's numbered effects, in the usual order of the standard set:
// 0 chorus, 1 compressor, 2 distortion, 3 echo, 4 flanger, 5 gargle, 6 reverb (room),
// 7 parametric equaliser (one band), 8 reverb (music hall). Each comes with default settings.
#include "components/dsp/Processor.h"

#include <memory>

namespace dsp {

constexpr int kStandardEffectCount = 9;
// nullptr for a number outside 0..8. The result still needs prepare().
std::unique_ptr<Processor> makeStandardEffect(int number);

}  // namespace dsp
