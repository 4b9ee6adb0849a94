/*
 * Serves reads of one file from cached blocks at its two ends, so that small scattered reads there
 * cost few system calls. The constructor takes the size and the first block; bytes() answers from
 * a block where it can and from the disk otherwise. TagLib's readBlock() and seek() work on top of
 * it through pos_.
 */
#include "components/player/ProbeFile.h"

#include "platform/core/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace player {

ProbeFile::ProbeFile(const QString& path) : name_(QFile::encodeName(path)), fd_(platform::openRegularFile(path)) {
  struct stat st {};
  if (fd_ < 0) return;
  if (::fstat(fd_, &st) != 0) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  size_ = st.st_size;
  first_ = pread(0, kBlock);
  lastAt_ = std::max<qint64>(0, size_ - kBlock);
}

ProbeFile::~ProbeFile() {
  if (fd_ >= 0) ::close(fd_);
}

QByteArray ProbeFile::pread(qint64 pos, qint64 n) const {
  if (fd_ < 0 || pos < 0 || pos >= size_ || n <= 0) return {};
  QByteArray out(int(std::min(n, size_ - pos)), Qt::Uninitialized);
  qint64 got = 0;
  while (got < out.size()) {
    const ssize_t r = ::pread(fd_, out.data() + got, size_t(out.size() - got), pos + got);
    // A signal can interrupt the call before anything is read; the same range is then asked for
    // again.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += r;
  }
  out.truncate(int(got));
  return out;
}

QByteArray ProbeFile::bytes(qint64 pos, qint64 n) const {
  if (pos < 0 || pos >= size_ || n <= 0) return {};
  const qint64 end = std::min(size_, pos + n);
  if (end <= first_.size()) return first_.mid(int(pos), int(end - pos));
  if (pos >= lastAt_) {
    // In a file of 10000 bytes lastAt_ is 5904, so bytes(9872, 128) is cut from last_ at offset
    // 3968.
    if (last_.isNull()) last_ = pread(lastAt_, size_ - lastAt_);
    // A block that came out short, as when the file shrank after opening, falls through to a
    // direct read.
    if (end - lastAt_ <= last_.size()) return last_.mid(int(pos - lastAt_), int(end - pos));
  }
  return pread(pos, end - pos);
}

TagLib::ByteVector ProbeFile::readBlock(unsigned long length) {
  const QByteArray b = bytes(pos_, qint64(std::min<unsigned long>(length, 1ul << 30)));
  pos_ += b.size();
  return TagLib::ByteVector(b.constData(), unsigned(b.size()));
}

void ProbeFile::seek(long offset, Position p) {
  if (fd_ < 0) return;
  const qint64 base = p == Beginning ? 0 : p == Current ? pos_ : size_;
  // Before the start the seek fails and the position stays, as with a file; past the end is allowed.
  if (base + offset >= 0) pos_ = base + offset;
}

}  // namespace player
