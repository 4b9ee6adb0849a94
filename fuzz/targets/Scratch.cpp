/*
 * Gives the fuzz entries one folder per process, created on first use, and writes their input
 * there, replacing any file of the same name.
 */
#include "fuzz/targets/Scratch.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace readerfuzz {

QString scratchFolder() {
  static const QString folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps parallel runs apart.
    const QString f = QStringLiteral("%1/readerfuzz-%2").arg(QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp")).arg(::getpid());
    QDir().mkpath(f);
    // Settings (and the notes of atomic saves) stay in the scratch folder too.
    if (qEnvironmentVariableIsEmpty("SUITE_SETTINGS_DIR")) qputenv("SUITE_SETTINGS_DIR", QFile::encodeName(f + "/settings"));
    // atexit takes no captures, so the path is static. It is constructed before the handler is
    // registered, and therefore destroyed after it runs.
    static QString removeAtExit = f;
    std::atexit([] { QDir(removeAtExit).removeRecursively(); });
    return f;
  }();
  return folder;
}

QString putScratch(const QString& name, const uint8_t* data, size_t size) {
  const QString path = scratchFolder() + '/' + name;
  QFile f(path);
  check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
  return path;
}

}  // namespace readerfuzz
