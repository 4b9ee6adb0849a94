#pragma once
// Result codes of the sound editor control and of every object it carries (tags, effects,
// analyser, playback, formats): 0 = success, a positive number = the reason. `LastError` gives
// the code of the last call that failed. Programs show these numbers in their messages
// ("... due to error 4"), so the numbers never change; new reasons get new numbers at the end.
#include <QString>

namespace soundeditor {

enum SoundEditorError : int {
  ErrNone = 0,
  ErrFileMissing = 1,        // no such file, an empty path or a folder
  ErrFileUnreadable = 2,     // the file exists but cannot be read (permissions, I/O error)
  ErrUnsupported = 3,        // not a sound format we read, or an output kind we do not write
  ErrDamaged = 4,            // empty, truncated or damaged sound data
  ErrTooLong = 5,            // more than 2^31 - 1 frames
  ErrInvalidArgument = 6,    // a value outside its range (rate 0, channels 3, unknown mode, ...)
  ErrBusy = 7,               // another call is still changing the sound
  ErrNoSound = 8,            // the call needs a loaded sound
  ErrWriteFailed = 9,        // the target folder is missing or read-only, or the disk is full
  ErrNoClipboardAudio = 10,  // the desktop clipboard holds no WAV audio
  ErrCancelled = 11,         // stopped by the user or by a handler
};

// The control's code for a result of components/audio (audio::Error, negative).
int fromAudioError(int audioError);
// A short English text for a code ("busy", "damaged sound data", ...), for logs and notes.
QString errorText(int code);

}  // namespace soundeditor
