/*
 * Translates the audio library's results into the control's own codes, and those codes into short
 * English texts. Jobs pass a store's or encoder's result through the first function before
 * returning it, so that callers see one set of numbers. Both switches end in a default, so a code
 * without a case still gets an answer.
 */
#include "components/soundeditor/SoundEditorErrors.h"

#include "components/audio/Decoder.h"

namespace soundeditor {

int fromAudioError(int audioError) {
  switch (audioError) {
    case audio::Ok: return ErrNone;
    case audio::FileMissing: return ErrFileMissing;
    case audio::FileUnreadable: return ErrFileUnreadable;
    case audio::FileCorrupt: return ErrDamaged;
    case audio::WriteFailed: return ErrWriteFailed;
    case audio::BadArgument: return ErrInvalidArgument;
    case audio::Busy: return ErrBusy;
    case audio::Cancelled: return ErrCancelled;
    case audio::TooLarge: return ErrTooLong;
    case audio::Unsupported: return ErrUnsupported;
    // A positive value counts as a control code already and passes unchanged, so 4 stays 4; a
    // negative one without a case becomes ErrDamaged.
    default: return audioError > 0 ? audioError : ErrDamaged;
  }
}

QString errorText(int code) {
  switch (code) {
    case ErrNone: return QStringLiteral("no error");
    case ErrFileMissing: return QStringLiteral("file not found");
    case ErrFileUnreadable: return QStringLiteral("file cannot be read");
    case ErrUnsupported: return QStringLiteral("unsupported format");
    case ErrDamaged: return QStringLiteral("damaged sound data");
    case ErrTooLong: return QStringLiteral("sound too long");
    case ErrInvalidArgument: return QStringLiteral("invalid argument");
    case ErrBusy: return QStringLiteral("busy");
    case ErrNoSound: return QStringLiteral("no sound loaded");
    case ErrWriteFailed: return QStringLiteral("cannot write the file");
    case ErrNoClipboardAudio: return QStringLiteral("no audio on the clipboard");
    case ErrCancelled: return QStringLiteral("cancelled");
    default: return QStringLiteral("error %1").arg(code);
  }
}

}  // namespace soundeditor
