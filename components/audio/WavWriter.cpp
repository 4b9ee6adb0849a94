#include "components/audio/WavWriter.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace audio {
namespace {

constexpr uint64_t kRiffLimit = 0xFFFFFFFFull - 36;

void put16(unsigned char* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool writeAll(int fd, const void* data, size_t bytes) {
  const char* p = static_cast<const char*>(data);
  while (bytes > 0) {
    ssize_t n = ::write(fd, p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= size_t(n);
  }
  return true;
}

}  // namespace

QByteArray wavHeader(int sampleRate, int channels, int bits, uint64_t dataBytes, bool floatSamples) {
  // A RIFF size field holds 4 GiB at most; longer data keeps the largest value a reader accepts.
  uint32_t data = uint32_t(std::min(dataBytes, kRiffLimit));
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

bool WavWriter::open(const QString& path, int sampleRate, int channels, int bits) {
  rate_ = sampleRate;
  channels_ = channels;
  bits_ = bits;
  fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The header goes in with pwrite; the data follows it.
  return fd_ >= 0 && writeHeader(0) && ::lseek(fd_, 44, SEEK_SET) == 44;
}

bool WavWriter::writeHeader(uint64_t dataBytes) {
  const QByteArray h = wavHeader(rate_, channels_, bits_, dataBytes);
  return ::pwrite(fd_, h.constData(), size_t(h.size()), 0) == ssize_t(h.size());
}

bool WavWriter::write(const void* data, size_t bytes) {
  if (fd_ < 0 || failed_) return false;
  if (!writeAll(fd_, data, bytes)) return !(failed_ = true);
  dataBytes_ += bytes;
  return true;
}

bool WavWriter::copyFrom(int fd, int64_t offset, size_t bytes) {
  if (fd_ < 0 || failed_) return false;
  const size_t total = bytes;
  loff_t in = offset;
  while (bytes > 0) {
    ssize_t n = ::copy_file_range(fd, &in, fd_, nullptr, bytes, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // not supported here, or the source ended: copy by hand
    bytes -= size_t(n);
  }
  std::vector<char> buf;
  while (bytes > 0) {
    buf.resize(std::min<size_t>(bytes, 1 << 20));
    ssize_t n = ::pread(fd, buf.data(), buf.size(), in);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return !(failed_ = true);
    if (!writeAll(fd_, buf.data(), size_t(n))) return !(failed_ = true);
    in += n;
    bytes -= size_t(n);
  }
  dataBytes_ += total;
  return true;
}

bool WavWriter::close(bool durable) {
  if (fd_ < 0) return false;
  bool ok = !failed_;
  if (ok && (dataBytes_ & 1)) ok = writeAll(fd_, "", 1);  // chunks are padded to even sizes
  ok = ok && writeHeader(dataBytes_) && (!durable || ::fsync(fd_) == 0);
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  return ok;
}

}  // namespace audio
