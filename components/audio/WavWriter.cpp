#include "components/audio/WavWriter.h"

#include "components/audio/Decoder.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace audio {
namespace {

constexpr off_t kHeaderBytes = 44;
// Data sent to the disk at a time while writing behind; also the most one copy call moves, so
// that the copy and the disk's writing overlap.
constexpr uint64_t kWriteBehindBytes = 8 << 20;

void put16(unsigned char* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Writes all or fails; *written tells how much went in before a failure.
bool writeAll(int fd, const void* data, size_t bytes, size_t* written = nullptr) {
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < bytes) {
    ssize_t n = ::write(fd, p + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      if (written) *written = done;
      return false;
    }
    done += size_t(n);
  }
  if (written) *written = done;
  return true;
}

int errorOfErrno() { return errno == ENOSPC || errno == EFBIG || errno == EDQUOT ? DiskFull : WriteFailed; }

}  // namespace

QByteArray wavHeader(int sampleRate, int channels, int bits, uint64_t dataBytes, bool floatSamples) {
  // A RIFF size field holds 4 GiB at most; longer data keeps the largest value a reader accepts.
  uint32_t data = uint32_t(std::min(dataBytes, WavWriter::formatLimit()));
  unsigned char h[44];
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36 + data + (data & 1));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, floatSamples ? 3 : 1);
  put16(h + 22, uint16_t(channels));
  put32(h + 24, uint32_t(sampleRate));
  put32(h + 28, uint32_t(sampleRate * channels * bits / 8));
  put16(h + 32, uint16_t(channels * bits / 8));
  put16(h + 34, uint16_t(bits));
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, data);
  return QByteArray(reinterpret_cast<const char*>(h), sizeof h);
}

WavWriter::~WavWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool WavWriter::open(const QString& path, int sampleRate, int channels, int bits, bool live) {
  rate_ = sampleRate;
  channels_ = channels;
  bits_ = bits;
  live_ = live;
  dataBytes_ = 0;
  writtenBack_ = 0;
  error_ = Ok;
  fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return error_ = errorOfErrno(), false;
  // The header goes in with pwrite; the data follows it.
  if (writeHeader(0) && ::lseek(fd_, kHeaderBytes, SEEK_SET) == kHeaderBytes) return true;
  error_ = errorOfErrno();
  ::close(fd_);
  fd_ = -1;
  return false;
}

bool WavWriter::writeHeader(uint64_t dataBytes) {
  const QByteArray h = wavHeader(rate_, channels_, bits_, dataBytes);
  return ::pwrite(fd_, h.constData(), size_t(h.size()), 0) == ssize_t(h.size());
}

// Cuts the file back to the whole frames written and makes the sizes true; the header is
// rewritten in place, so this works on a full disk too.
bool WavWriter::refuse(int error) {
  error_ = error;
  if (::ftruncate(fd_, kHeaderBytes + off_t(dataBytes_)) == 0) {
    ::lseek(fd_, kHeaderBytes + off_t(dataBytes_), SEEK_SET);
    writeHeader(dataBytes_);
  }
  return false;
}

bool WavWriter::append(const void* data, size_t bytes) {
  size_t written = 0;
  if (!writeAll(fd_, data, bytes, &written)) {
    const int error = errorOfErrno();
    const size_t frameBytes = size_t(std::max(1, channels_ * bits_ / 8));
    dataBytes_ += written / frameBytes * frameBytes;  // the whole frames of a short write stay
    return refuse(error);
  }
  dataBytes_ += bytes;
  if (live_ && !writeHeader(dataBytes_)) return refuse(errorOfErrno());
  writeBehind(dataBytes_);
  return true;
}

// Starts (does not wait for) the disk writes of the data up to dataEnd once a few MB are
// waiting; close(true) still flushes everything.
void WavWriter::writeBehind(uint64_t dataEnd) {
  if (!writeBehind_ || dataEnd < writtenBack_ + kWriteBehindBytes) return;
  ::sync_file_range(fd_, kHeaderBytes + off_t(writtenBack_), off_t(dataEnd - writtenBack_), SYNC_FILE_RANGE_WRITE);
  writtenBack_ = dataEnd;
}

bool WavWriter::write(const void* data, size_t bytes) {
  if (fd_ < 0 || error_ != Ok) return false;
  const size_t frameBytes = size_t(std::max(1, channels_ * bits_ / 8));
  const uint64_t room = (limit_ - std::min(limit_, dataBytes_)) / frameBytes * frameBytes;
  if (bytes > room) {
    if (room > 0 && !append(data, size_t(room))) return false;
    return refuse(TooLarge);
  }
  return append(data, bytes);
}

bool WavWriter::copyFrom(int fd, int64_t offset, size_t bytes) {
  if (fd_ < 0 || error_ != Ok) return false;
  if (dataBytes_ + bytes > limit_) return refuse(TooLarge);
  const size_t total = bytes;
  loff_t in = offset;
  while (bytes > 0) {
    const size_t step = writeBehind_ ? std::min<size_t>(bytes, kWriteBehindBytes) : bytes;
    ssize_t n = ::copy_file_range(fd, &in, fd_, nullptr, step, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT)) return refuse(DiskFull);
    if (n <= 0) break;  // not supported here, or the source ended: copy by hand
    bytes -= size_t(n);
    writeBehind(dataBytes_ + (total - bytes));
  }
  std::vector<char> buf;
  while (bytes > 0) {
    buf.resize(std::min<size_t>(bytes, 1 << 20));
    ssize_t n = ::pread(fd, buf.data(), buf.size(), in);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return refuse(WriteFailed);
    if (!writeAll(fd_, buf.data(), size_t(n))) return refuse(errorOfErrno());
    in += n;
    bytes -= size_t(n);
  }
  dataBytes_ += total;
  writeBehind(dataBytes_);
  return !live_ || writeHeader(dataBytes_) || refuse(errorOfErrno());
}

bool WavWriter::close(bool durable) {
  if (fd_ < 0) return false;
  bool ok = error_ == Ok;
  // Chunks are padded to even sizes; a full disk may refuse the pad byte, the sizes stay true.
  if (dataBytes_ & 1) ok = writeAll(fd_, "", 1) && ok;
  ok = writeHeader(dataBytes_) && ok;
  ok = (!durable || ::fsync(fd_) == 0) && ok;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  return ok;
}

}  // namespace audio
