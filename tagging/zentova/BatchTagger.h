#pragma once
// The batch tagger's window-free core: the title-list entry each file gets from its own tags, the
// split of an entry into track and title, and the four writers that put one set of values (artist,
// album, genre, year, comment, cover) plus each file's own title and track into MP3, WMA, Ogg and
// FLAC files through the sound editor's tags object.
//
// Decisions:
// - An entry splits at its first ":" only, so a title holding a colon stays whole.
// - Old MP3/WMA pictures are removed from the highest index down so none is left; with no cover
//   chosen the stored pictures stay and nothing is added. A FLAC cover equal to a stored picture
//   is not added again. The FLAC comment is written as "COMMENT".
// - A file whose tags cannot be loaded, or whose save fails, is counted as not tagged; no file ever
//   receives another file's title or track. When any call fails (a cover that is too large or no
//   picture, say) nothing is saved: a file is written whole or left as it was.
#include "components/soundeditor/tags/Tags.h"

#include <QString>
#include <QStringList>

namespace zentova {

inline constexpr const char* kComment = "Tagged by Nolvaric Zentova";

struct TrackTitle {
  QString track;
  QString title;
};

// The values typed into the window, the same for every file.
struct SharedValues {
  QString artist, album, genre, year;
  QString coverPath;  // "" when no cover was chosen
};

// Counts the (overlapping) occurrences of `charchk` in `chtext`, case-sensitive.
int16_t Check(const QString& chtext, const QString& charchk);
QString AddBackslash(const QString& text);
TrackTitle SplitTrackTitle(const QString& entry);

// The title-list entry "track:title" read from the file's tags: ID3v2 or WMA first, then Ogg,
// FLAC and ID3v1; ":" when the file has none or cannot be read. Loading makes the file the tags
// object's current file.
struct TitleRead {
  QString entry = QStringLiteral(":");
  int32_t kinds = 0;  // the TagKind mask the load gave
  int32_t error = 0;  // the load's code: not 0 when the file could not be read
};
TitleRead ReadTitleEntry(soundeditor::Tags& tags, const QString& path);
inline QString TitleEntryOf(soundeditor::Tags& tags, const QString& path) { return ReadTitleEntry(tags, path).entry; }

// The writer key: the last three characters of the file name, upper-cased ("MP3", "WMA", "OGG", "LAC").
QString FormatKey(const QString& path);
// Whether the file's key has a writer; other files are skipped without a word.
bool HasWriter(const QString& path);

// The title written: the entry's title, or the file name less its last four characters.
QString TitleFor(const QString& path, const TrackTitle& entry);

// Writes one file; 0 when written or when its kind has no writer (skipped silently), else the
// first failing code of the tags object.
int32_t TagFile(soundeditor::Tags& tags, const QString& path, const QString& entry, const SharedValues& values);

// The end message of a run over `failed` untagged files.
QString CompletedMessage(int failed);

}  // namespace zentova
