#pragma once
// The rules of the decks' file commands that need no window: which route a Save As target takes,
// the file dialog kinds of ShowDialog, and the failure texts.
#include <QString>

namespace overdub {

// By the last three characters, in any case: OGG is written at once, WAV, MP3 and MP2 go through
// the save-settings dialog, anything else cannot be written by a deck.
enum class SaveKind { Ogg, Wav, Mp3, Unsupported };
SaveKind saveKindFor(const QString& ending);

// ShowDialog kinds: 1 audio open, 2 audio save, 5 lyrics open, 6 lyrics save.
struct DialogKind {
  bool save = false;
  QString title, filter;
  int filterIndex = 1;
};
// False for a kind that is none of the four.
bool dialogKind(int typeF, DialogKind& out);

// "Cannot save file " + path + ": unsupported file type".
QString unsupportedText(const QString& path);
extern const char* const kOpenFailedText;

}  // namespace overdub
