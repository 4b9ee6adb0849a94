/*
 * Maps drive letters to directories and back. driveRoot is the base: toNative resolves a letter
 * through it, driveOf tries it for every letter and keeps the longest match, and toDisplay uses
 * both. No root is cached, so each lookup reads the environment again and, when that is empty, the
 * settings store. The program and scratch folders come from environment variables with fallbacks.
 */
#include "platform/core/Paths.h"

#include "platform/core/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform::paths {

namespace {

QString stripSlash(QString p) {
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  return p;
}

}  // namespace

QString driveRoot(QChar letter) {
  letter = letter.toUpper();
  if (letter < 'A' || letter > 'Z') return {};
  QString env = qEnvironmentVariable(QStringLiteral("SUITE_DRIVE_%1").arg(letter).toLatin1().constData());
  if (!env.isEmpty()) return stripSlash(env);
  SettingsStore::Value v;
  if (SettingsStore::instance().value("SOFTWARE\\AudioSuite\\Drives", QString(letter), v) ==
          SettingsStore::Status::Ok &&
      !v.data.isEmpty())
    return stripSlash(v.data);
  if (letter == 'C') return stripSlash(QDir::homePath());
  return {};
}

QChar driveOf(const QString& nativePath) {
  QString abs = QFileInfo(nativePath).absoluteFilePath();
  QChar best = 'C';
  int bestLen = -1;
  for (char c = 'A'; c <= 'Z'; ++c) {
    QString root = driveRoot(QChar(c));
    if (root.isEmpty()) continue;
    // The added slash keeps /home/user2 from counting as inside /home/user.
    bool inside = abs == root || abs.startsWith(root == "/" ? root : root + "/");
    // With C at /home/user and D at /home/user/music, the file /home/user/music/a.wav belongs to
    // D. When two letters share a root, the earlier letter stays.
    if (inside && root.size() > bestLen) {
      best = QChar(c);
      bestLen = root.size();
    }
  }
  return best;
}

QString toNative(const QString& drivePath) {
  QString p = drivePath.trimmed();
  if (p.size() >= 2 && p[1] == ':' && p[0].isLetter()) {
    QString root = driveRoot(p[0]);
    // An unmapped letter falls back to the root of C, so "Q:\a\b.wav" ends up as a/b.wav under it.
    if (root.isEmpty()) root = driveRoot('C');
    QString rest = p.mid(2);
    rest.replace('\\', '/');
    while (rest.startsWith('/')) rest.remove(0, 1);
    if (rest.isEmpty()) return root.endsWith('/') ? root : root + "/";
    return join(root, rest);
  }
  p.replace('\\', '/');
  return p;
}

QString toDisplay(const QString& nativePath) {
  QString abs = QFileInfo(nativePath).absoluteFilePath();
  QChar d = driveOf(abs);
  QString root = driveRoot(d);
  if (root.isEmpty() || !(abs == root || abs.startsWith(root + "/"))) return nativePath;
  QString rest = abs.mid(root.size());
  rest.replace('/', '\\');
  if (!rest.startsWith('\\')) rest.prepend('\\');
  if (nativePath.endsWith('/') && !rest.endsWith('\\')) rest += '\\';
  return QString(d) + ":" + rest;
}

QString join(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  QString f = folder;
  QString n = name;
  while (f.size() > 1 && f.endsWith('/')) f.chop(1);
  while (n.startsWith('/')) n.remove(0, 1);
  // The loop above leaves a lone "/" as it is, and the general case would turn it into "//name".
  if (f == "/") return "/" + n;
  return f + "/" + n;
}

QString programFolder() {
  QString env = qEnvironmentVariable("SUITE_PROGRAM_DIR");
  if (!env.isEmpty()) return stripSlash(env);
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  // applicationDirPath needs the application object; this link also answers before one exists.
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString programFile(const QString& name) { return join(programFolder(), name); }

QString scratchFolder() {
  QString dir = qEnvironmentVariable("SUITE_SCRATCH_DIR");
  if (dir.isEmpty()) {
    QString run = qEnvironmentVariable("XDG_RUNTIME_DIR");
    dir = run.isEmpty() ? QDir::homePath() + "/.cache/audio-suite/scratch" : run + "/audio-suite";
  }
  QDir().mkpath(dir);
  ::chmod(QFile::encodeName(dir).constData(), 0700);
  return stripSlash(dir);
}

QString scratchFile(const QString& name) { return join(scratchFolder(), name); }

}  // namespace platform::paths
