/*
 * Wraps one POSIX descriptor for reading and patching a file in place, or for replacing it as a
 * whole. The open calls first close whatever was open and accept only regular files; the
 * positional calls then use pread and pwrite, so they share no file position. replaceWith builds
 * the new contents in a temporary file and renames it over path_, which openReadWrite has already
 * resolved through symbolic links.
 */
#include "editor/tools/ID3File.h"

#include "editor/tools/mdlID3.h"
#include "platform/core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace mdlID3 {

namespace {

constexpr int64_t kCopyChunk = 1 << 20;

// Opened without blocking (a named pipe would wait for a writer), then refused unless it is a
// regular file; reads and writes block as usual afterwards.
int openNonBlocking(const QString& path, int flags) {
  // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY stops a terminal
  // device from becoming the controlling terminal.
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fd;
  const int now = ::fcntl(fd, F_GETFL);
  if (now != -1) ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
  return fd;
}

bool isReadOnly(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// The real file behind a symbolic link, so that a rename replaces the file and not the link.
QString targetOf(const QString& path) {
  // canonicalFilePath is empty for a file that does not exist; the given path is then kept and the
  // open that follows reports the failure.
  QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? path : canonical;
}

// write may take fewer bytes than offered, so the loop goes on with the rest. A result of 0 counts
// as failure, since retrying it could loop forever.
bool writeAll(int fd, const char* p, int64_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, static_cast<size_t>(n));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= w;
  }
  return true;
}

}  // namespace

ID3File::~ID3File() { close(); }

bool ID3File::openRead(const QString& path) {
  close();
  fd_ = openNonBlocking(path, O_RDONLY);
  path_ = path;
  if (fd_ < 0) return false;
  struct stat st {};
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    close();
    return false;
  }
  return true;
}

bool ID3File::openReadWrite(const QString& path, bool clearReadOnly) {
  close();
  // This must come before the open, because the read-only check below looks at the mode of the
  // opened file.
  if (clearReadOnly) ClearReadOnly(path);
  path_ = targetOf(path);
  fd_ = openNonBlocking(path_, O_RDWR);
  if (fd_ < 0) return false;
  struct stat st {};
  // A read-only file stays unchanged even for a user whose rights would let the write through.
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || isReadOnly(fd_)) {
    close();
    return false;
  }
  return true;
}

void ID3File::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int64_t ID3File::length() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

// The buffer is cleared first, so a short file needs no special case: reading 128 bytes at offset
// 90 of a 100-byte file gives 10 bytes, 118 zeros and true.
bool ID3File::readZeroFilled(int64_t off, void* buf, int64_t n) const {
  auto* p = static_cast<char*>(buf);
  std::memset(p, 0, static_cast<size_t>(n));
  if (off < 0) return false;
  int64_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd_, p + done, static_cast<size_t>(n - done), off + done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    done += r;
  }
  return true;
}

bool ID3File::readExact(int64_t off, void* buf, int64_t n) const {
  if (off < 0 || n < 0) return false;
  auto* p = static_cast<char*>(buf);
  int64_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd_, p + done, static_cast<size_t>(n - done), off + done);
    if (r < 0 && errno == EINTR) continue;
    // Unlike readZeroFilled, reaching the end of the file before n bytes is a failure here.
    if (r <= 0) return false;
    done += r;
  }
  return true;
}

bool ID3File::writeAt(int64_t off, const void* buf, int64_t n) {
  const auto* p = static_cast<const char*>(buf);
  int64_t done = 0;
  while (done < n) {
    ssize_t w = ::pwrite(fd_, p + done, static_cast<size_t>(n - done), off + done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += w;
  }
  return true;
}

// A longer length extends the file with zeros; a shorter one cuts it.
bool ID3File::setLength(int64_t len) { return fd_ >= 0 && ::ftruncate(fd_, len) == 0; }

bool ID3File::sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool ID3File::replaceWith(const QByteArray& head, int64_t from, void* buffer, int64_t bufferSize) {
  const int64_t total = length();
  struct stat st {};
  if (total < 0 || from < 0 || fstat(fd_, &st) != 0) return false;
  QFileInfo info(path_);
  platform::NotedTemporary temp(path_);
  const int out = temp.create();
  if (out < 0) return false;
  const QByteArray tmpl = QFile::encodeName(temp.path());

  std::unique_ptr<char[]> own;
  char* chunk = static_cast<char*>(buffer);
  int64_t chunkSize = bufferSize;
  // A missing buffer, or one under 4096 bytes, is replaced by a private 1 MiB buffer.
  if (!chunk || chunkSize < 4096) {
    own.reset(new char[kCopyChunk]);
    chunk = own.get();
    chunkSize = kCopyChunk;
  }
  bool ok = ::fchmod(out, st.st_mode & 07777) == 0 && writeAll(out, head.constData(), head.size());
  // With 3000000 bytes, from = 1000 and 1 MiB chunks, the copies are 1048576, 1048576 and 901848
  // bytes. When from is at or past the end, the loop does not run and the result is head alone.
  for (int64_t pos = from; ok && pos < total; pos += chunkSize) {
    int64_t n = std::min(chunkSize, total - pos);
    ok = readExact(pos, chunk, n) && writeAll(out, chunk, n);
  }
  // The data must reach the disk before the rename, or a crash could leave the original name on an
  // incomplete file.
  ok = ok && ::fsync(out) == 0;
  // close stands on the left so that it runs even after an earlier failure; its own error still
  // counts.
  ok = (::close(out) == 0) && ok;
  ok = ok && ::rename(tmpl.constData(), QFile::encodeName(path_).constData()) == 0;
  if (!ok) return false;
  // From here the temporary's path no longer exists, because the file now carries the original's
  // name.
  temp.moved();
  // Make the rename itself durable.
  int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
  // The result is not checked: the replacement is already in place, and only its durability
  // depends on this step.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace mdlID3
