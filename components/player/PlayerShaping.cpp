/*
 * Forwards each shaping call to the control with player number 0 put in front, and sets up the
 * shared bands through the interface, so any other implementation receives the same sequence of
 * calls.
 */
#include "components/player/PlayerShaping.h"

#include "components/player/Amp3dj.h"

namespace player {

void Amp3djShaping::EqualizerBandCreate(int16_t band, int32_t centreHz, int16_t bandwidth, int32_t flag) {
  p_.EqualizerBandCreate(0, band, centreHz, bandwidth, flag);
}
void Amp3djShaping::EqualizerBandSetGain(int16_t band, double gain) { p_.EqualizerBandSetGain(0, band, gain); }
void Amp3djShaping::SetPitch(int16_t value) { p_.SetPitch(0, value); }
void Amp3djShaping::SetTempo(float value) { p_.SetTempo(0, value); }
void Amp3djShaping::DmoEffectEnable(int16_t effect, int16_t onOff) { p_.DmoEffectEnable(0, effect, onOff); }

bool createBands(PlayerShaping& shaping, const std::array<std::optional<double>, kBands>& gains) {
  for (int b = 0; b < kBands; ++b) shaping.EqualizerBandCreate(int16_t(b), kBandCentreHz[b], kBandWidth, kBandFlag);
  // Gains go out only after every band has been created. A nullopt gain sends no call at all,
  // unlike a gain of 0.
  for (int b = 0; b < kBands; ++b)
    if (gains[size_t(b)]) shaping.EqualizerBandSetGain(int16_t(b), *gains[size_t(b)]);
  return true;
}

}  // namespace player
