/*
 * Maps a file ending to its save route, a ShowDialog number to its dialog settings and a path to
 * its failure text, without touching a window or a file.
 */
#include "overdub/DeckFiles.h"

namespace overdub {

const char* const kOpenFailedText =
    "ERROR237Encode: there has been a problem opening/ decoding this file.\r\n"
    "May be DRM (Digital Rights Management) protected?";

// The caller passes the last three characters: "a.MP2" gives "MP2", lowered to "mp2" and so Mp3,
// while "a.wave" gives "ave" and so Unsupported.
SaveKind saveKindFor(const QString& ending) {
  const QString e = ending.toLower();
  if (e == "ogg") return SaveKind::Ogg;
  if (e == "wav") return SaveKind::Wav;
  if (e == "mp3" || e == "mp2") return SaveKind::Mp3;
  return SaveKind::Unsupported;
}

// Fills k only for a known number; on false k is as the caller left it.
bool dialogKind(int typeF, DialogKind& k) {
  switch (typeF) {
    case 1:
      k = {false, "Open ...",
           "All (*.mp2; *.mp3; *.ogg; *.wav)|*.mp2; *.mp3; *.ogg; *.wav|Wav Files (*.wav)|*.wav"
           "|MPEG Files (*.mp3;*.mp2)|*.mp3;*.mp2|OggVorbis Files (*.ogg)|*.ogg",
           1};
      return true;
    case 2:
      k = {true, "Save as ...", "Wav Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|OggVorbis Files (*.ogg)|*.ogg", 2};
      return true;
    case 5:
      k = {false, "Open ...", "Text Files (*.txt)|*.txt|Rich Text Files (*.rtf)|*.rtf", 1};
      return true;
    case 6:
      k = {true, "Save as ...", "Text Files (*.txt)|*.txt", 1};
      return true;
    default:
      return false;
  }
}

QString unsupportedText(const QString& path) { return "Cannot save file " + path + ": unsupported file type"; }

}  // namespace overdub
