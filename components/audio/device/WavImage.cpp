/*
 * Walks the chunks of a RIFF/WAVE image in file order. A format chunk fills a small description,
 * and the first data chunk is checked against it, decoded sample by sample, and ends the walk.
 * Data with no readable format before it fails. The result is written after those checks, so a
 * refused image leaves it unchanged.
 */
#include "components/audio/device/WavImage.h"

#include <QtEndian>
#include <cstring>

namespace audio {

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

struct Fmt {
  uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

uint16_t le16(const char* p) { return qFromLittleEndian<uint16_t>(p); }
uint32_t le32(const char* p) { return qFromLittleEndian<uint32_t>(p); }

bool readFmt(const char* p, uint32_t size, Fmt& f) {
  if (size < 16) return false;
  f.tag = le16(p);
  f.channels = le16(p + 2);
  f.rate = int(le32(p + 4));
  f.bits = le16(p + 14);
  if (f.tag == kExtensible && size >= 26) f.tag = le16(p + 24);  // first two bytes of the sub-format GUID
  return true;
}

// Bytes are unsigned in 8-bit WAV, so 0 gives -1, 128 gives 0 and 255 gives 127/128; wider
// integers are signed. Float data passes through unclamped.
float sampleAt(const char* p, const Fmt& f) {
  switch (f.bits) {
    case 8: return (uint8_t(*p) - 128) / 128.0f;
    case 16: return int16_t(le16(p)) / 32768.0f;
    case 24: {
      int32_t v = int32_t(uint8_t(p[0]) | uint8_t(p[1]) << 8 | uint32_t(uint8_t(p[2])) << 16);
      // Extends the sign from bit 23: 0xFFFFFF is 16777215, and less 16777216 that gives -1.
      if (v & 0x800000) v -= 0x1000000;
      return v / 8388608.0f;
    }
    case 32:
      if (f.tag == kFloat) {
        float x;
        const uint32_t u = le32(p);
        std::memcpy(&x, &u, 4);
        return x;
      }
      return float(int32_t(le32(p)) / 2147483648.0);
    case 64: {
      double x;
      const uint64_t u = qFromLittleEndian<uint64_t>(p);
      std::memcpy(&x, &u, 8);
      return float(x);
    }
  }
  return 0;
}

bool supported(const Fmt& f) {
  if (f.channels < 1 || f.channels > 32 || f.rate < 1000 || f.rate > 768000) return false;
  if (f.tag == kPcm) return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
  if (f.tag == kFloat) return f.bits == 32 || f.bits == 64;
  return false;
}

}  // namespace

bool parseWavImage(const QByteArray& image, WavImage& out) {
  const char* d = image.constData();
  const int64_t n = image.size();
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) return false;
  Fmt fmt;
  bool haveFmt = false;
  for (int64_t pos = 12; pos + 8 <= n;) {
    const char* id = d + pos;
    const int64_t size = le32(d + pos + 4);
    const int64_t body = pos + 8;
    const int64_t avail = std::min<int64_t>(size, n - body);
    if (std::memcmp(id, "fmt ", 4) == 0) {
      haveFmt = readFmt(d + body, uint32_t(avail), fmt);
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!haveFmt || !supported(fmt)) return false;
      const int bytes = fmt.bits / 8;
      // Counts whole frames: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, and the last 2
      // bytes are left out.
      const int64_t frames = avail / (int64_t(bytes) * fmt.channels);
      out.sampleRate = fmt.rate;
      out.channels = fmt.channels;
      out.samples.resize(size_t(frames * fmt.channels));
      for (int64_t i = 0; i < frames * fmt.channels; ++i) out.samples[size_t(i)] = sampleAt(d + body + i * bytes, fmt);
      return true;
    }
    // Chunks are padded to an even length: one of size 5 at 12 has its body at 20, so the next
    // starts at 26.
    pos = body + size + (size & 1);
  }
  return false;
}

}  // namespace audio
