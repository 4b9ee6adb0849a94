#include "generator/engine/WavImage.h"

#include "platform/core/AtomicFile.h"

#include <QFileInfo>
#include <cstring>

namespace morquel {

namespace {

void put16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}

void put32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

QByteArray WavHeader::bytes() const {
  QByteArray b(Size, '\0');
  char* p = b.data();
  std::memcpy(p + 0, "RIFF", 4);
  put32(p + 4, ChunkSize);
  std::memcpy(p + 8, "WAVE", 4);
  std::memcpy(p + 12, "fmt ", 4);
  put32(p + 16, FormatChunkSize);
  put16(p + 20, AudioFormat);
  put16(p + 22, Channels);
  put32(p + 24, SampleRate);
  put32(p + 28, ByteRate);
  put16(p + 32, BlockAlign);
  put16(p + 34, BitsPerSample);
  std::memcpy(p + 36, "data", 4);
  put32(p + 40, DataSize);
  return b;
}

void InitWavHeader(WavHeader& h, int32_t sampleRate, int16_t bitsIndex) {
  h.FormatChunkSize = 16;
  h.AudioFormat = 1;
  h.Channels = 1;
  h.SampleRate = static_cast<uint32_t>(sampleRate);
  h.BitsPerSample = bitsIndex == 1 ? 16 : 8;
  h.BlockAlign = h.BitsPerSample / 8;
  h.ByteRate = h.BlockAlign * h.SampleRate;
}

void RateChange(WavHeader& h, int32_t sampleRate, int16_t bitsIndex) {
  h.SampleRate = static_cast<uint32_t>(sampleRate);
  h.BlockAlign = bitsIndex == 1 ? 2 : 1;
  h.ByteRate = h.BlockAlign * h.SampleRate;
}

void WidthChange(WavHeader& h, int16_t bitsIndex, int32_t sampleRate) {
  h.BitsPerSample = bitsIndex == 1 ? 16 : 8;
  h.BlockAlign = bitsIndex == 1 ? 2 : 1;
  h.ByteRate = h.BlockAlign * static_cast<uint32_t>(sampleRate);
}

QByteArray AssembleImage(WavHeader& h, const SoundBuffers& s) {
  const bool sixteen = h.BitsPerSample == 16;
  h.DataSize = static_cast<uint32_t>(s.NumSamples) * 1 * h.BitsPerSample / 8;
  h.ChunkSize = h.DataSize + 36;
  QByteArray image = h.bytes();
  image.reserve(WavHeader::Size + static_cast<qsizetype>(h.DataSize));
  if (sixteen) {
    QByteArray data(static_cast<qsizetype>(h.DataSize), '\0');
    char* p = data.data();
    for (int32_t k = 1; k <= s.NumSamples; ++k) put16(p + 2 * (k - 1), static_cast<uint16_t>(s.Samples16[k]));
    image.append(data);
  } else if (s.Samples8.size() > 1) {
    image.append(reinterpret_cast<const char*>(s.Samples8.data() + 1), static_cast<qsizetype>(h.DataSize));
  } else {
    // 8-bit header over 16-bit samples: map them rather than read past the buffer.
    QByteArray data(static_cast<qsizetype>(h.DataSize), '\0');
    for (int32_t k = 1; k <= s.NumSamples; ++k) data[k - 1] = static_cast<char>(eightBit(s.Samples16[k]));
    image.append(data);
  }
  return image;
}

bool FileNonEmpty(const QString& path) {
  QFileInfo fi(path);
  return fi.exists() && fi.isFile() && fi.size() != 0;
}

bool WriteImageFile(const QString& path, const QByteArray& image) { return platform::writeFileAtomically(path, image); }

}  // namespace morquel
