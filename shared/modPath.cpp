#include "shared/modPath.h"

namespace modPath {

namespace {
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

}  // namespace modPath
