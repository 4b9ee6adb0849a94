/*
 * Turns a player error code into a fixed English sentence through one switch that keeps no state.
 * Such a code is what a failed Amp3dj call returns and leaves in GetLastErrorCode(), so either
 * source can be passed in.
 */
#include "components/player/Amp3djErrors.h"

namespace player {

// Each case returns at once, so no break is needed and the order of the cases has no effect on the
// result. For example, -1 (ErrInvalidPlayer) gives "Invalid player". The parameter is a plain
// int32_t, so the compiler does not point out a code that lacks a case; a new code needs its line
// here, or its text comes back empty. The texts are QStringLiteral data built at compile time and
// do not pass through tr(), so they stay English whatever the locale.
QString errorText(int32_t code) {
  switch (code) {
    case ErrInvalidPlayer: return QStringLiteral("Invalid player");
    case ErrNotEnoughMemory: return QStringLiteral("Not enough memory");
    case ErrOutOfRange: return QStringLiteral("One of the parameters has a value out of the available range");
    case ErrInvalidWindow: return QStringLiteral("Not a valid window");
    case ErrInvalidSoundCard: return QStringLiteral("Invalid sound card");
    case ErrInvalidFile: return QStringLiteral("Invalid file");
    case ErrInvalidPlaylistFile: return QStringLiteral("Invalid playlist file");
    case ErrCannotCreateFile: return QStringLiteral("Cannot create file");
    case ErrInvalidSourcePosition: return QStringLiteral("Invalid source position for playlist item");
    case ErrInvalidDestinationPosition: return QStringLiteral("Invalid destination position for playlist item");
    case ErrInvalidMixer: return QStringLiteral("Invalid mixer");
    case ErrEffectUnavailable: return QStringLiteral("FX effect unavailable");
    case ErrStreamBuffering: return QStringLiteral("Error during Internet stream buffering");
    case ErrSoundCardInitialized: return QStringLiteral("Sound card already initialized");
    case ErrNoInternetConnection: return QStringLiteral("No available Internet connection");
    case ErrTimeout: return QStringLiteral("Timeout error");
    case ErrEaxUnavailable: return QStringLiteral("EAX effect unavailable");
    case ErrDmoUnavailable: return QStringLiteral("DMO effect unavailable");
    case ErrDirectXTooOld: return QStringLiteral("DirectX version too much old");
    case ErrNoSoundLoaded: return QStringLiteral("No sound loaded");
    case ErrInvalidSoundFormat: return QStringLiteral("Invalid sound format");
    case ErrSoundCardNotCompatible:
      return QStringLiteral(
          "One of the selected sound cards is not a DirectSound compatible sound card: choose another one");
    case ErrCannotLoadForMixing: return QStringLiteral("The song cannot be loaded for mixing purposes");
    case ErrNotLoadedForMixing: return QStringLiteral("The song has not been loaded for mixing purposes");
    case ErrTempo: return QStringLiteral("Error trying to change Tempo");
    case ErrPlaybackRate: return QStringLiteral("Error trying to change Playback Rate");
    case ErrPitch: return QStringLiteral("Error trying to change Pitch");
    case ErrEqualizerBand: return QStringLiteral("Equalizer band not available");
    case ErrVisualAlreadyCreated: return QStringLiteral("Visual feedback already available");
    case ErrVisualNotCreated: return QStringLiteral("Visual feedback not created");
    case ErrFadeSamePlayer: return QStringLiteral("Cannot fade on the same player");
    case ErrFaderNotReady: return QStringLiteral("Fader not ready");
    case ErrTriggerExists: return QStringLiteral("The specified trigger already exists");
    case ErrTriggerNotFound: return QStringLiteral("Trigger not found");
    // CdGetTrackCount gives this code for an unreadable disc, whereas a drive without a disc gives
    // a count of 0 there and no error.
    case ErrCdDriveNotReady: return QStringLiteral("CD drive not ready");
    case ErrInvalidCdTrack: return QStringLiteral("Invalid CD track");
    case ErrInvalidCdAction: return QStringLiteral("Invalid CD action");
    case ErrInvalidCdId: return QStringLiteral("Invalid CD identification code");
    case ErrCdIdUnavailable: return QStringLiteral("CD identification code not available");
    case ErrNoAudioTrack: return QStringLiteral("No audio track on this CD");
    // CdLoadTrack also returns this code while a rip holds the drive, so the other reader need not
    // be loading a track as the text says.
    case ErrCdDriveBusy: return QStringLiteral("CD drive is busy loading another track");
    case ErrFadeNoPlaylistA: return QStringLiteral("Cannot fade player A: no playlist loaded");
    case ErrFadeNoPlaylistB: return QStringLiteral("Cannot fade player B: no playlist loaded");
    // Differs from ErrSongShorterThanMix below: this text refuses a fade, that one refuses the
    // load itself.
    case ErrFadeSongTooShort: return QStringLiteral("Cannot fade songs shorter than the total mixing time");
    case ErrFadeBothPlaying: return QStringLiteral("Cannot fade: both players are already playing");
    case ErrSongShorterThanMix:
      return QStringLiteral("Cannot load this song because is shorter than the total mixing time");
    case ErrAllPlayersInUse: return QStringLiteral("All of the available players are already in use");
    // A code of its own with a text; a number not listed here does not end up at this case.
    case ErrUnknown: return QStringLiteral("Unknown error");
    // Yields a null QString, for which isEmpty() is true. Success (0) lands here too, since
    // failures are negative, so a caller can test for empty text before showing a message.
    default: return {};
  }
}

}  // namespace player
