/*
 * Copies a folder tree file by file and uses that to bring the program's Effects folder into the
 * work folder. CopyFolder makes the target folder first, then calls itself for sub-folders and
 * copyFile for files. A false from either ends the whole walk, and what was copied before it stays
 * in place.
 */
#include "editor/main/PresetsCopy.h"

#include "editor/main/WorkFolder.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "platform/core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace quorvel {

namespace {

bool copyFile(const QString& from, const QString& to, bool overwrite) {
  if (QFileInfo(to).isDir()) return false;
  if (!overwrite && QFileInfo::exists(to)) return false;
  QFile in;
  if (!platform::openRegularFile(in, from)) return false;
  platform::NotedTemporary name(to);
  QFile tmp;
  if (!name.open(tmp)) return false;
  constexpr qint64 kChunk = 1 << 16;
  while (!in.atEnd()) {
    QByteArray block = in.read(kChunk);
    // A short write, as on a full disk, ends the copy before the rename, so an existing target
    // keeps its old content.
    if (in.error() != QFileDevice::NoError || tmp.write(block) != block.size()) return false;
  }
  // Bytes still in QFile's buffer must reach the file before the rename puts it under the target's
  // name.
  if (!tmp.flush()) return false;
  // A read-only source, say mode 0444, gives a copy with 0644, which its owner can change.
  tmp.setPermissions(in.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
  // rename() refuses to replace; the POSIX rename under it does replace atomically.
  if (::rename(QFile::encodeName(name.path()).constData(), QFile::encodeName(to).constData()) != 0) return false;
  name.moved();
  return true;
}

}  // namespace

bool CopyFolder(const QString& source, const QString& target, bool overwrite) {
  QFileInfo src(source);
  if (!src.isDir() || src.isSymLink()) return false;
  if (!QDir().mkpath(target)) return false;
  QDir dir(source);
  const auto entries =
      dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& e : entries) {
    if (e.isSymLink()) continue;
    QString to = platform::paths::join(target, e.fileName());
    bool ok = e.isDir() ? CopyFolder(e.filePath(), to, overwrite) : copyFile(e.filePath(), to, overwrite);
    if (!ok) return false;
  }
  return true;
}

bool copyShippedPresets(const QString& programFolder, const QString& drive) {
  return CopyFolder(platform::paths::join(programFolder, "Effects"), workFileNative(drive, "Effects"), true);
}

}  // namespace quorvel
