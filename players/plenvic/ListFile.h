#pragma once
// Plenvic's own list file and the sound files of a folder.
//
// The list file holds one full path per line, each ended by CR LF (the last too), nothing else
// (but a byte-order mark in front of a first name that begins with that character, which the
// reader drops); an empty list is an empty file. Written as UTF-8 to a temporary file renamed into place.
// Read line by line: CR LF, a lone LF or a lone CR end a line, a last line without an end counts,
// and each line is UTF-8 when valid, else Windows-1252; a byte-order mark at the very start is
// dropped, one starting a name is part of it. Every line, whatever it holds, is one entry (an
// empty line an empty entry).
#include <QString>
#include <QStringList>

namespace plenvic {

// The list's names are numbered with 16-bit indexes; a file is read only up to this size.
constexpr int kMaxListEntries = 32767;
constexpr qint64 kMaxListFileBytes = 16 * 1024 * 1024;

// False when the file cannot be read, is no regular file (a pipe, a device, a folder) or is over
// either limit (then `lines` is untouched).
bool readListFile(const QString& path, QStringList* lines);
// False when it cannot be written (an older file stays as it was, no partial file is left).
bool writeListFile(const QString& path, const QStringList& paths);

// The files directly in `folder` (no subfolders) whose names end in lower-case "wav", "mp2",
// "mp3", "ogg", "wma" or "lac" (FLAC, and any name ending so), in name order, as full paths.
QStringList folderSoundFiles(const QString& folder);

}  // namespace plenvic
