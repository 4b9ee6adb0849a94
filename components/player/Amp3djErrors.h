#pragma once
// Result codes of the player control (0 = success), with the fixed English text a program shows
// for each. Codes without a row (-35, -48..-98, below -100, positive) have no text.
#include <QString>
#include <cstdint>

namespace player {

enum Amp3djError : int32_t {
  Ok = 0,
  ErrInvalidPlayer = -1,          // player not created, or any call before InitPlayers
  ErrNotEnoughMemory = -2,
  ErrOutOfRange = -3,             // an argument outside its range; a full playlist
  ErrInvalidWindow = -4,
  ErrInvalidSoundCard = -5,
  ErrInvalidFile = -6,            // a file the decoder refuses (missing, unreadable, not sound)
  ErrInvalidPlaylistFile = -7,    // a playlist file that cannot be read
  ErrCannotCreateFile = -8,       // a file that cannot be written
  ErrInvalidSourcePosition = -9,  // a playlist item that does not exist
  ErrInvalidDestinationPosition = -10,  // a playlist place outside 0..count
  ErrInvalidMixer = -11,
  ErrEffectUnavailable = -12,
  ErrStreamBuffering = -13,
  ErrSoundCardInitialized = -14,
  ErrNoInternetConnection = -15,
  ErrTimeout = -16,
  ErrEaxUnavailable = -17,
  ErrDmoUnavailable = -18,        // an effect number the control does not have
  ErrDirectXTooOld = -19,
  ErrNoSoundLoaded = -20,
  ErrInvalidSoundFormat = -21,
  ErrSoundCardNotCompatible = -22,
  ErrCannotLoadForMixing = -23,
  ErrNotLoadedForMixing = -24,
  ErrTempo = -25,
  ErrPlaybackRate = -26,
  ErrPitch = -27,
  ErrEqualizerBand = -28,
  ErrVisualAlreadyCreated = -29,
  ErrVisualNotCreated = -30,
  ErrFadeSamePlayer = -31,
  ErrFaderNotReady = -32,
  ErrTriggerExists = -33,
  ErrTriggerNotFound = -34,
  ErrCdDriveNotReady = -36,
  ErrInvalidCdTrack = -37,
  ErrInvalidCdAction = -38,
  ErrInvalidCdId = -39,
  ErrCdIdUnavailable = -40,
  ErrNoAudioTrack = -41,
  ErrCdDriveBusy = -42,
  ErrFadeNoPlaylistA = -43,
  ErrFadeNoPlaylistB = -44,
  ErrFadeSongTooShort = -45,
  ErrFadeBothPlaying = -46,
  ErrSongShorterThanMix = -47,
  ErrAllPlayersInUse = -99,
  ErrUnknown = -100,
};

// The text shown for `code`; "" for a code without one.
QString errorText(int32_t code);

}  // namespace player
