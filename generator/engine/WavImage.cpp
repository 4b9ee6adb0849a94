/*
 * Builds a mono PCM WAV image in memory and saves it. InitWavHeader, RateChange and WidthChange
 * set the format, which must be done before an image is made because the header's BitsPerSample
 * decides sizes and sample layout. AssembleImage packs finished buffers, while RenderImage has the
 * samples rendered into the image where it can. Both start from imageFor, which also updates the
 * size fields of the caller's header.
 */
#include "generator/engine/WavImage.h"

#include "platform/core/AtomicFile.h"

#include <QFileInfo>
#include <sys/mman.h>
#include <bit>
#include <cstring>
#include <vector>

namespace morquel {

namespace {

void put16(char* p, uint16_t v) {
  // Low byte first, as WAV requires, whatever the byte order of the machine: 0x1234 is stored as
  // 34 12.
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}

void put32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

QByteArray WavHeader::bytes() const {
  // Fields are placed one by one at fixed offsets, so padding and byte order of the struct do not
  // reach the file.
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
  // Any index other than 1 means 8-bit. At 44100 and 16-bit, BlockAlign is 2 and ByteRate 88200.
  h.BitsPerSample = bitsIndex == 1 ? 16 : 8;
  h.BlockAlign = h.BitsPerSample / 8;
  h.ByteRate = h.BlockAlign * h.SampleRate;
}

void RateChange(WavHeader& h, int32_t sampleRate, int16_t bitsIndex) {
  // BitsPerSample is left alone, so bitsIndex must match the width the header already has.
  h.SampleRate = static_cast<uint32_t>(sampleRate);
  h.BlockAlign = bitsIndex == 1 ? 2 : 1;
  h.ByteRate = h.BlockAlign * h.SampleRate;
}

void WidthChange(WavHeader& h, int16_t bitsIndex, int32_t sampleRate) {
  h.BitsPerSample = bitsIndex == 1 ? 16 : 8;
  h.BlockAlign = bitsIndex == 1 ? 2 : 1;
  // The rate is used for ByteRate only; pass the one the header holds, or the two fields disagree.
  h.ByteRate = h.BlockAlign * static_cast<uint32_t>(sampleRate);
}

namespace {

// Sizes set from the sample count; the header written, the data left to fill. A long sound's
// fresh memory is first touched as it is rendered: huge pages make that one fault per 2 MB
// instead of one per 4 KB (a third of the time of a ten-minute render went to those faults).
QByteArray imageFor(WavHeader& h, int32_t numSamples) {
  // 88200 samples of 16 bits give a DataSize of 176400 and a ChunkSize of 176436: the 44 header
  // bytes less the 8 of the RIFF tag and the size field itself.
  h.DataSize = static_cast<uint32_t>(numSamples) * 1 * h.BitsPerSample / 8;
  h.ChunkSize = h.DataSize + 36;
  QByteArray image(WavHeader::Size + static_cast<qsizetype>(h.DataSize), Qt::Uninitialized);
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  // The start is rounded up and the end down, so the hint covers whole 2 MB pages inside the
  // block; a small image has none and skips the call.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(image.data()) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(image.data()) + uintptr_t(image.size())) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
  // The header is copied only now because its size fields were set above.
  std::memcpy(image.data(), h.bytes().constData(), WavHeader::Size);
  return image;
}

void putSamples16(char* p, const int16_t* s, int32_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, s, size_t(n) * 2);
  } else {
    for (int32_t k = 0; k < n; ++k) put16(p + 2 * k, static_cast<uint16_t>(s[k]));
  }
}

void putSamples8(char* p, const int16_t* s, int32_t n) {
  for (int32_t k = 0; k < n; ++k) p[k] = static_cast<char>(eightBit(s[k]));
}

}  // namespace

QByteArray AssembleImage(WavHeader& h, const SoundBuffers& s) {
  QByteArray image = imageFor(h, s.NumSamples);
  char* data = image.data() + WavHeader::Size;
  // The header's width picks the branch, not the buffers; + 1 skips the unused first element.
  if (h.BitsPerSample == 16)
    putSamples16(data, s.Samples16.data() + 1, s.NumSamples);
  else if (s.Samples8.size() > 1)
    std::memcpy(data, s.Samples8.data() + 1, h.DataSize);
  else
    putSamples8(data, s.Samples16.data() + 1, s.NumSamples);  // 8-bit header over 16-bit samples
  return image;
}

QByteArray RenderImage(WavHeader& h, const GeneratorState& st, float Amplitude, float Frequency, float Duration,
                       UniformRandom& rnd) {
  // RenderSamples works out the count again from the same duration and rate, so n must come from
  // these arguments for the image to fit exactly.
  const int32_t n = soundSampleCount(Duration, st.SampleRate);
  QByteArray image = imageFor(h, n);
  char* data = image.data() + WavHeader::Size;
  if (h.BitsPerSample == 16 && std::endian::native == std::endian::little) {
    // The data starts 44 bytes into a malloc'd block: aligned for 16-bit samples.
    RenderSamples(st, Amplitude, Frequency, Duration, rnd, reinterpret_cast<int16_t*>(data));
  } else {
    // An 8-bit image has only half the room that 16-bit samples need, so they are rendered aside
    // and then converted.
    std::vector<int16_t> s(static_cast<size_t>(n));
    RenderSamples(st, Amplitude, Frequency, Duration, rnd, s.data());
    if (h.BitsPerSample == 16)
      putSamples16(data, s.data(), n);
    else
      putSamples8(data, s.data(), n);
  }
  return image;
}

bool FileNonEmpty(const QString& path) {
  QFileInfo fi(path);
  // A folder, a missing path and a file of zero bytes all give false.
  return fi.exists() && fi.isFile() && fi.size() != 0;
}

bool WriteImageFile(const QString& path, const QByteArray& image) { return platform::writeFileAtomically(path, image); }

}  // namespace morquel
