#pragma once
// M3U (plain and extended) and PLS playlist files.
//
// Reading takes CR LF, LF or CR line ends and UTF-8 or Windows-1252 lines. Entries are outside
// input: one with a URL scheme is skipped (local files only; file:// URLs become paths), a
// relative one is taken from the list's folder, one with a drive letter goes through the drive
// map; a missing file stays an entry. A file that cannot be read, is no regular file (a pipe, a
// device, a folder), holds binary data or is over the size or entry limit is refused whole.
// Writing is UTF-8 with absolute paths and LF line ends, to a temporary file renamed into place.
#include "components/player/Playlist.h"

#include <QString>
#include <vector>

namespace player {

enum PlaylistFormat : int { FormatM3u = 0, FormatPls = 1 };

constexpr qint64 kMaxPlaylistFileBytes = 16 * 1024 * 1024;

struct PlaylistEntry {
  QString path;
  QString title;            // "" when the list gives none
  int64_t durationMs = -1;  // -1 when the list gives none
};

// Ok or ErrInvalidPlaylistFile (then `out` is untouched).
int readPlaylistFile(const QString& path, std::vector<PlaylistEntry>* out);
// Ok, ErrOutOfRange for an unknown format, ErrCannotCreateFile when it cannot be written (no
// partial file is left; an older file of that name stays as it was).
int writePlaylistFile(const QString& path, const std::vector<PlaylistItem>& items, int format);

}  // namespace player
