#pragma once
// A PCM WAV written front to back; the header's sizes are filled in on close().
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
  bool open(const QString& path, int sampleRate, int channels, int bits);
  bool write(const void* data, size_t bytes);
  // Appends `bytes` bytes of file `fd` from `offset`, in the kernel where it can.
  bool copyFrom(int fd, int64_t offset, size_t bytes);
  // Patches the sizes (and, when durable, flushes to disk); false on any write failure.
  bool close(bool durable = true);

private:
  bool writeHeader(uint64_t dataBytes);
  int fd_ = -1;
  int rate_ = 0, channels_ = 0, bits_ = 16;
  uint64_t dataBytes_ = 0;
  bool failed_ = false;
};

}  // namespace audio
