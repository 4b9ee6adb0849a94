#pragma once
// Result codes of the player control (0 = success). The programs show a fixed text for each.
#include <cstdint>

namespace player {

enum Amp3djError : int32_t {
  Ok = 0,
  ErrInvalidPlayer = -1,
  ErrNotEnoughMemory = -2,
  ErrOutOfRange = -3,
  ErrInvalidWindow = -4,
  ErrInvalidSoundCard = -5,
  ErrInvalidFile = -6,
  ErrCannotCreateFile = -8,
  ErrEffectUnavailable = -12,
  ErrTimeout = -16,
  ErrDmoUnavailable = -18,
  ErrNoSoundLoaded = -20,
  ErrInvalidSoundFormat = -21,
  ErrTempo = -25,
  ErrPlaybackRate = -26,
  ErrPitch = -27,
  ErrEqualizerBand = -28,
  ErrVisualAlreadyCreated = -29,
  ErrVisualNotCreated = -30,
  ErrAllPlayersInUse = -99,
  ErrUnknown = -100,
};

}  // namespace player
