#pragma once
// A PCM WAV written front to back. The header's sizes are filled in on close(), or, for a live
// file (a recording), after every write, so that the file is a valid WAV of every whole frame
// written at any moment, also when the process is killed.
// A write the disk refuses (full, or a file-size limit) is cut back to the last whole frame that
// went in, the sizes are made true, and that write and every later one fail; close()
// still finishes the file. Data that would take the file past the 4 GiB size limit of WAV is
// refused the same way, after the whole frames that still fit.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace audio {

// The 44-byte header of a WAV file of `dataBytes` bytes of samples: PCM of `bits` bits (8 is
// unsigned), or 32-bit IEEE float when floatSamples.
QByteArray wavHeader(int sampleRate, int channels, int bits, uint64_t dataBytes, bool floatSamples = false);

class WavWriter {
public:
  ~WavWriter();
  // bits 8 (unsigned samples) or 16.
  bool open(const QString& path, int sampleRate, int channels, int bits, bool live = false);
  bool write(const void* data, size_t bytes);
  // Appends `bytes` bytes of file `fd` from `offset`, in the kernel where it can.
  bool copyFrom(int fd, int64_t offset, size_t bytes);
  // Patches the sizes (and, when durable, flushes to disk); false on any write failure.
  bool close(bool durable = true);
  // For a file that close(true) will flush: sends what is written to the disk every few MB
  // while writing goes on, so that the flush at close waits for the last few MB only.
  void setWriteBehind(bool on) { writeBehind_ = on; }

  bool isOpen() const { return fd_ >= 0; }
  // Ok, or why the last write failed: DiskFull, TooLarge or WriteFailed (audio::Error).
  int error() const { return error_; }
  uint64_t dataBytes() const { return dataBytes_; }
  // The most data bytes a file may hold (the format's limit; lower only in tests).
  void setDataLimit(uint64_t bytes) { limit_ = bytes; }
  static uint64_t formatLimit() { return 0xFFFFFFFFull - 36 - 1; }

private:
  bool writeHeader(uint64_t dataBytes);
  bool append(const void* data, size_t bytes);
  bool refuse(int error);
  void writeBehind(uint64_t dataEnd);
  int fd_ = -1;
  int rate_ = 0, channels_ = 0, bits_ = 16;
  bool live_ = false;
  bool writeBehind_ = false;
  uint64_t dataBytes_ = 0;
  uint64_t writtenBack_ = 0;  // data bytes already sent to the disk
  uint64_t limit_ = formatLimit();
  int error_ = 0;
};

}  // namespace audio
