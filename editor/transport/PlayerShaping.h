#pragma once
// The player's live shaping (components/player) as the editor's equaliser panel and main window
// name it; the main window's hidden band sliders hold each band's negated gain.
#include "components/player/PlayerShaping.h"

namespace quorvel::transport {

using player::Amp3djShaping;
using player::kBandCentreHz;
using player::kBandFlag;
using player::kBands;
using player::kBandWidth;
using player::PlayerShaping;

inline double gainOfHiddenSlider(int value) { return player::gainOfBandSlider(value); }
inline int hiddenSliderValueForGain(int gain) { return player::bandSliderValueForGain(gain); }

// The editor's creation at the first loaded sound: seven bands, then band 0's gain from its
// hidden slider (the other bands keep the player's default).
inline bool createBands(PlayerShaping& shaping, int slider300HzValue) {
  return player::createBands(shaping, {gainOfHiddenSlider(slider300HzValue)});
}

}  // namespace quorvel::transport
