#include "editor/main/WorkFolder.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "platform/core/VbError.h"
#include "shared/MRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>

namespace quorvel {

namespace {

constexpr int kErrBadFileName = 52;
constexpr int kErrPathAccess = 75;

bool isDrivePath(const QString& p) { return p.size() >= 2 && p[1] == ':' && p[0].isLetter(); }

QString nativeOf(const QString& p) { return isDrivePath(p) ? platform::paths::toNative(p) : p; }

bool hasWildcard(const QString& name) { return name.contains('*') || name.contains('?'); }

// Split at the last separator; the folder keeps no separator at its end ("/" stays "/").
void splitNative(const QString& path, QString& folder, QString& name) {
  int cut = path.lastIndexOf('/');
  folder = cut < 0 ? QStringLiteral(".") : (cut == 0 ? QStringLiteral("/") : path.left(cut));
  name = path.mid(cut + 1);
}

bool wildcardFound(const QString& folder, const QString& pattern) {
  QDir dir(folder);
  if (!dir.exists()) return false;
  if (!dir.isReadable()) throw platform::VbError(kErrPathAccess, "Path/File access error");
  // Hidden files (dot files here), folders and system entries are not "normal" entries.
  dir.setFilter(QDir::Files);
  dir.setNameFilters({pattern});
  return !dir.entryList().isEmpty();
}

bool plainFileFound(const QString& path, const QString& name) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) == 0)
    return S_ISREG(st.st_mode) && !name.startsWith('.');
  if (errno == ENOENT || errno == ENOTDIR) return false;
  if (errno == ENAMETOOLONG) throw platform::VbError(kErrBadFileName, "Bad file name or number");
  throw platform::VbError(kErrPathAccess, "Path/File access error");
}

}  // namespace

QString driveFromPathSetting(const QString& value) {
  QString v = value.trimmed();
  if (v.isEmpty() || !v[0].isLetter() || v[0].unicode() > 0x7f) return {};
  // Only a drive letter is stored; "D:" or "D:\" typed by hand name the same drive. Anything
  // longer that is not a drive would make the work path relative to the current folder.
  if (v.size() > 1 && v[1] != ':') return {};
  return QString(v[0]);
}

QString readWorkDrive() {
  QString stored;
  try {
    stored = MRegistry::GetRegString(kAppKey, kConfigSection, "Path", "");
  } catch (const platform::VbError&) {
    stored.clear();  // an unreadable setting counts as empty
  }
  QString drive = driveFromPathSetting(stored);
  if (drive.isEmpty()) drive = QString(platform::paths::driveOf(platform::paths::programFolder()));
  return drive;
}

QString workFolderPath(const QString& drive) { return drive + ":\\Quorvel_PRO"; }
QString editorTempDirectory(const QString& drive) { return drive + ":\\Quorvel_PRO\\"; }
QString workFolderNative(const QString& drive) { return platform::paths::toNative(workFolderPath(drive)); }
QString workFileNative(const QString& drive, const QString& name) {
  return platform::paths::join(workFolderNative(drive), name);
}

bool createWorkFolder(const QString& drive) { return QDir().mkpath(workFolderNative(drive)); }

int deleteMatching(const QString& nativeFolder, const QString& pattern, const QSet<QString>& kept) {
  QDir dir(nativeFolder);
  if (!dir.exists()) return 0;
  // Broken links count as files here (System); links to folders do not.
  dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
  dir.setNameFilters({pattern});
  int n = 0;
  for (const QFileInfo& file : dir.entryInfoList())
    if (!kept.contains(file.absoluteFilePath()) && !kept.contains(file.canonicalFilePath()) &&
        dir.remove(file.fileName()))
      ++n;
  return n;
}

// The work folder is shared by every editor running: the files another one still works with stay.
void deleteStaleTemp(const QString& drive) {
  deleteMatching(workFolderNative(drive), "*.tmp", platform::filesInUseElsewhere());
  // Temporaries of saves cut short by a crash or a kill, wherever they were being written.
  platform::removeStaleTemporaries();
}

void cleanWorkFolderAtExit(const QString& drive) {
  createWorkFolder(drive);
  QString folder = workFolderNative(drive);
  const QSet<QString> inUse = platform::filesInUseElsewhere();
  deleteMatching(folder, "*.wav", inUse);
  deleteMatching(folder, "*.tmp", inUse);
}

bool FileExists(const QString& fname) {
  if (fname.isEmpty() || fname.endsWith('\\') || fname.endsWith('/')) return false;
  if (fname.contains(QChar(0))) throw platform::VbError(kErrBadFileName, "Bad file name or number");
  QString folder, name;
  QString native = nativeOf(fname);
  splitNative(native, folder, name);
  if (hasWildcard(name)) return wildcardFound(folder, name);
  return plainFileFound(native, name);
}

}  // namespace quorvel
