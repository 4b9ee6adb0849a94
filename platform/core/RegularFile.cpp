/*
 * Turns a path into a descriptor known to belong to a regular file; the checks and reads here all
 * start from that one function. stat screens the path, fstat checks what was really opened, and
 * errno carries the reason out, which two of the callers translate into their own enums. A
 * descriptor belongs to the QFile once its open succeeds, and until then the function holding it
 * must close it.
 */
#include "platform/core/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int openRegularFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (name.isEmpty()) {
    errno = ENOENT;
    return -1;
  }
  struct stat st {};
  // Refused before opening, so that no device is ever opened; checked again on the descriptor
  // in case the path changed in between.
  if (::stat(name.constData(), &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  // If a pipe took the file's place after the stat, O_NONBLOCK makes this open return at once
  // instead of waiting for a writer. O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after the close, which could overwrite errno.
    errno = EINVAL;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

FileCheck checkRegularFile(const QString& path) {
  const int fd = openRegularFile(path);
  if (fd >= 0) {
    ::close(fd);
    return FileCheck::Regular;
  }
  switch (errno) {
    case ENOENT:
    case ENOTDIR: return FileCheck::Missing;
    case EINVAL: return FileCheck::NotRegular;
    default: return FileCheck::Unreadable;
  }
}

bool openRegularFile(QFile& file, const QString& path) {
  file.close();
  file.setFileName(path);
  const int fd = openRegularFile(path);
  if (fd < 0) return false;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}

ReadResult readRegularFile(const QString& path, qint64 maxBytes, QByteArray* out) {
  const int fd = openRegularFile(path);
  if (fd < 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR: return ReadResult::Missing;
      case EINVAL: return ReadResult::NotRegular;
      default: return ReadResult::Unreadable;
    }
  }
  QFile f;
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return ReadResult::Unreadable;
  }
  // A 4-byte file with a cap of 3 is refused here, before any buffer is allocated.
  if (f.size() > maxBytes) return ReadResult::TooLarge;
  // One byte past the size seen tells a file that grew meanwhile; the cap itself is no buffer size.
  QByteArray data = f.read(f.size() + 1);
  if (f.error() != QFileDevice::NoError) return ReadResult::Unreadable;
  if (data.size() > maxBytes) return ReadResult::TooLarge;
  *out = std::move(data);
  return ReadResult::Ok;
}

}  // namespace platform
