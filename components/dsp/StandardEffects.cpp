/*
 * Builds the player's effects from their numbers, each with fixed settings. makeStandardEffect()
 * picks the type, leaving the two reverbs and the equaliser to helpers that fill in a settings
 * struct. The caller owns the result and has to handle null for an unknown number.
 */
#include "components/dsp/StandardEffects.h"

#include "components/dsp/Biquad.h"
#include "components/dsp/Distortion.h"
#include "components/dsp/Dynamics.h"
#include "components/dsp/Echo.h"
#include "components/dsp/Modulation.h"
#include "components/dsp/Reverb.h"

namespace dsp {

namespace {

// The hall has wider comb spacing, stronger feedback and a lower damping corner, hence a longer,
// darker tail.
std::unique_ptr<Processor> roomReverb(bool hall) {
  ReverbSettings s;
  s.spacingMs = hall ? 90 : 45;
  s.decay = hall ? 0.84 : 0.7;
  s.inputGain = 1;
  s.mix = hall ? 0.35 : 0.25;
  s.dampingHz = hall ? 6000 : 9000;
  return std::make_unique<Reverb>(s);
}

std::unique_ptr<Processor> oneBandEq() {
  FilterShape s;
  s.kind = FilterKind::Peak;
  s.frequencyHz = 8000;
  s.gainDb = 0;
  return std::make_unique<Biquad>(s);
}

}  // namespace

std::unique_ptr<Processor> makeStandardEffect(int number) {
  switch (number) {
    case 0: return std::make_unique<ModulatedDelay>(chorusSettings(50, 50, 25, 40, 100, 0));
    case 1: return std::make_unique<Dynamics>(Dynamics::Mode::Compress, -20, 67, 10);
    case 2: return std::make_unique<Distortion>();
    case 3: return std::make_unique<Echo>();
    case 4: return std::make_unique<ModulatedDelay>(flangerSettings(20, 50, 50, 100, 25, 0));
    case 5: return std::make_unique<Gargle>();
    case 6: return roomReverb(false);
    case 7: return oneBandEq();
    case 8: return roomReverb(true);
    default: return nullptr;
  }
}

}  // namespace dsp
