#pragma once
// What Add Folder takes from a folder: its files (no subfolders, no hidden files) in name order,
// and which of them count as audio files by the end of their name.
#include <QString>
#include <QStringList>

namespace orsinade {

// Names of the folder's visible files, in alphabetical order (case ignored); empty when the
// folder is missing or cannot be read.
QStringList folderFiles(const QString& folder);

// True when the last three characters, upper-cased, are MP3, OGG, WAV, WMA or M4A, or the last
// four FLAC (no dot needed: "xwav" counts).
bool isPlaylistAudio(const QString& path);

}  // namespace orsinade
