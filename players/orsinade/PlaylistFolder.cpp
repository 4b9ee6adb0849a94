/*
 * Lists a folder's files through Qt's directory filter and judges audio files purely by the
 * closing letters of their path.
 */
#include "players/orsinade/PlaylistFolder.h"

#include <QDir>

namespace orsinade {

QStringList folderFiles(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool isPlaylistAudio(const QString& path) {
  static const QStringList three = {"MP3", "OGG", "WAV", "WMA", "M4A"};
  return three.contains(path.right(3).toUpper()) || path.right(4).toUpper() == QLatin1String("FLAC");
}

}  // namespace orsinade
