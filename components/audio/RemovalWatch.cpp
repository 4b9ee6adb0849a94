/*
 * Holds a second descriptor on a recording's file, so the data stay reachable after the last name
 * is gone, and copies them out through it. watch() must come while the path still leads to the
 * file, and rescue() before reset(), another watch() or the destructor, since these close the
 * descriptor.
 */
#include "components/audio/RemovalWatch.h"

#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace audio {

RemovalWatch::~RemovalWatch() { reset(); }

bool RemovalWatch::watch(const QString& path) {
  reset();
  fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return false;
  path_ = path;
  return true;
}

void RemovalWatch::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

// Asks the open file, not the path: a renamed file still has a link and does not count as removed.
// Without a watch, or when fstat fails, the answer is false.
bool RemovalWatch::removed() const {
  struct stat st {};
  return fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_nlink == 0;
}

namespace {

// `folder`/`name`, or with " (2)", " (3)", ... before the extension when that name is taken.
QString freeName(const QString& folder, const QString& name) {
  const QFileInfo info(name);
  const QString base = info.completeBaseName(), ext = info.suffix().isEmpty() ? QString() : "." + info.suffix();
  QString path = QDir(folder).filePath(name);
  // When "take.one.wav" exists the next try is "take.one (2).wav": only the last suffix counts as
  // the extension.
  for (int n = 2; QFileInfo::exists(path); ++n) path = QDir(folder).filePath(QString("%1 (%2)%3").arg(base).arg(n).arg(ext));
  return path;
}

int copyOut(int from, const QString& target) {
  return platform::writeAtomically(
      target,
      [from](const QString& temporary) {
        QFile out(temporary);
        if (!out.open(QIODevice::WriteOnly)) return -1;
        std::vector<char> buffer(1 << 20);
        for (off_t at = 0;;) {
          // Reading at an explicit offset leaves the descriptor's position alone, so a try in the
          // next folder starts at byte 0 again.
          const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) return -1;
          if (n == 0) return out.flush() ? 0 : -1;
          if (out.write(buffer.data(), n) != n) return -1;
          at += n;
        }
      },
      -1);
}

}  // namespace

QString RemovalWatch::rescue(const QStringList& fallbackFolders) {
  if (fd_ < 0) return {};
  const QFileInfo original(path_);
  QStringList folders{original.absolutePath()};
  folders += fallbackFolders;
  for (const QString& folder : folders) {
    // Makes the removed folder again; a folder that cannot be made or written is passed over for
    // the next one.
    if (!QDir().mkpath(folder)) continue;
    const QString target = freeName(folder, original.fileName());
    if (copyOut(fd_, target) == 0) return target;
  }
  return {};
}

QStringList RemovalWatch::defaultFallbacks() { return {QDir::homePath(), QDir::tempPath()}; }

QString RemovalWatch::message(const QString& original, const QString& rescued) {
  if (rescued.isEmpty())
    return "Recording stopped: the file " + original +
           " (or its folder) was removed while recording, and no folder could take what was recorded.";
  return "Recording stopped: the file " + original + " (or its folder) was removed while recording. " +
         "What was recorded is saved in " + rescued + ".";
}

}  // namespace audio
