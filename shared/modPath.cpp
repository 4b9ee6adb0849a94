/*
 * Splits paths and multi-file dialog results by plain string search, without touching the disk.
 */
#include "shared/modPath.h"

namespace modPath {

namespace {
// lastIndexOf gives -1 when nothing is found, so the maximum is -1 only if neither separator
// occurs.
qsizetype lastSeparator(const QString& p) { return std::max(p.lastIndexOf('\\'), p.lastIndexOf('/')); }
}  // namespace

QString ExtractFolder(const QString& Path) {
  QString p = Path.trimmed();
  qsizetype i = lastSeparator(p);
  return i < 0 ? QString() : p.left(i + 1);
}

QString ExtractFileName(const QString& Path) {
  qsizetype i = lastSeparator(Path);
  return i < 0 ? Path : Path.mid(i + 1);
}

QStringList pathsOfOpenResult(const QString& fileName, QChar separator) {
  if (!fileName.contains(QChar(0))) return fileName.isEmpty() ? QStringList() : QStringList{fileName};
  const QStringList pieces = fileName.split(QChar(0));
  QString folder = pieces.first();
  if (!folder.endsWith(separator) && !folder.endsWith(QLatin1Char('\\'))) folder += separator;
  QStringList out;
  // Skips empty pieces, such as one after a closing NUL. "/m" NUL "a" NUL "b" gives "/m/a" and
  // "/m/b".
  for (int i = 1; i < pieces.size(); ++i)
    if (!pieces[i].isEmpty()) out << folder + pieces[i];
  return out;
}

}  // namespace modPath
