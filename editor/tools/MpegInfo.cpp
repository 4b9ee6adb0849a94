// The first MPEG audio frame header behind any ID3v2 tag, its Xing/Info or VBRI counts, the
// average bit rate and length, and which ID3 tag versions the file carries.
#include "editor/tools/ID3File.h"
#include "editor/tools/mdlID3.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

namespace mdlID3 {

namespace {

constexpr int64_t kScanChunk = 64 * 1024;

// The values are the two version bits as they stand in the header.
enum MpegVersion { Mpeg25 = 0, Reserved = 1, Mpeg2 = 2, Mpeg1 = 3 };

// kbit/s by [row][index]: MPEG-1 Layers I, II, III; MPEG-2/2.5 Layer I; MPEG-2/2.5 Layers II and III.
constexpr int kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};

struct Header {
  int version = 0;  // MpegVersion
  int layer = 0;    // 1-3
  uint8_t b[4] = {};
};

uint32_t bigEndian(const uint8_t* b) { return uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]; }

// A frame starts with eleven set bits: all of the first byte and the top three of the second.
bool isSync(const uint8_t* b) { return b[0] == 0xFF && (b[1] & 0xE0) == 0xE0; }

// Position of the first sync at or after `from` and at most length - 4; -1 when there is none.
int64_t findSync(const ID3File& file, int64_t from, int64_t length) {
  // Each read takes one byte more than the step, so a sync whose two bytes fall on either side of
  // a chunk border is still seen.
  std::vector<uint8_t> buf(kScanChunk + 1);
  for (int64_t pos = from; pos <= length - 4; pos += kScanChunk) {
    const int64_t n = std::min<int64_t>(kScanChunk + 1, length - pos);
    if (!file.readZeroFilled(pos, buf.data(), n)) return -1;
    for (int64_t i = 0; i + 1 < n && pos + i <= length - 4; ++i)
      if (isSync(&buf[i])) return pos + i;
  }
  return -1;
}

QString versionText(int version) {
  return version == Mpeg1 ? QStringLiteral("version 1")
         : version == Mpeg2 ? QStringLiteral("version 2")
                            : QStringLiteral("version 2.5");
}

// The lower versions halve or quarter the MPEG-1 rates: 48000 becomes 24000 or 12000. The reserved
// index 3 gives 0, which fillRates treats as unknown.
int sampleRate(const Header& h) {
  static constexpr int base[4] = {44100, 48000, 32000, 0};
  const int divisor = h.version == Mpeg1 ? 1 : h.version == Mpeg2 ? 2 : 4;
  return base[(h.b[2] >> 2) & 3] / divisor;
}

int samplesPerFrame(const Header& h) {
  if (h.layer == 1) return 384;
  if (h.layer == 2) return 1152;
  return h.version == Mpeg1 ? 1152 : 576;
}

// Needs a layer from 1 to 3. The first and last columns are 0, for a free or invalid rate, and
// lead to a duration of 0.
int tableBitrate(const Header& h) {
  const int row = h.version == Mpeg1 ? h.layer - 1 : (h.layer == 1 ? 3 : 4);
  return kBitrates[row][h.b[2] >> 4];
}

bool isMono(const Header& h) { return (h.b[3] >> 6) == 3; }

// The Xing block lies behind the Layer III side information, whose length depends on version and
// channel count. In an MPEG-1 stereo frame it starts 4 + 32 = 36 bytes in, in a mono one 4 + 17 =
// 21.
int sideInfoLength(const Header& h) {
  if (h.version == Mpeg1) return isMono(h) ? 17 : 32;
  return isMono(h) ? 9 : 17;
}

QString channelModeText(const Header& h) {
  static const char* names[4] = {"Stereo", "Joint stereo", "Dual channel", "Mono"};
  return QString::fromLatin1(names[h.b[3] >> 6]);
}

struct Counts {
  uint32_t frames = 0;
  uint32_t bytes = 0;
};

Counts vbrCounts(const ID3File& file, int64_t position, const Header& h) {
  Counts c;
  uint8_t xing[16];
  file.readZeroFilled(position + 4 + sideInfoLength(h), xing, sizeof xing);
  if (std::memcmp(xing, "Xing", 4) == 0 || std::memcmp(xing, "Info", 4) == 0) {
    // Bit 1 announces the frame count and bit 2 the byte count. The fields are packed, so the byte
    // count is at 12 only when the frame count stands before it.
    if (xing[7] & 0x01) {
      c.frames = bigEndian(xing + 8);
      if (xing[7] & 0x02) c.bytes = bigEndian(xing + 12);
    }
  }
  uint8_t vbri[18];
  // A VBRI block sits at a fixed 32 bytes behind the 4-byte header and, when present, replaces the
  // Xing counts.
  file.readZeroFilled(position + 36, vbri, sizeof vbri);
  if (std::memcmp(vbri, "VBRI", 4) == 0) {
    c.bytes = bigEndian(vbri + 10);
    c.frames = bigEndian(vbri + 14);
  }
  return c;
}

// Nearest whole number, halves to the even neighbour; 0 for a value that cannot be worked out.
int32_t roundEven(double v) {
  if (!std::isfinite(v) || v < 0) return 0;
  if (v >= double(INT32_MAX)) return INT32_MAX;
  // Nearbyint follows the current rounding mode, so the mode is set for this one call and then put
  // back. 2.5 gives 2 and 3.5 gives 4.
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(v);
  std::fesetround(mode);
  return int32_t(r);
}

void fillRates(MpegInfo& info, const Header& h, const Counts& c, int64_t position, int64_t length) {
  const double spf = samplesPerFrame(h);
  if (c.frames != 0 && c.bytes != 0) {
    info.VBR = true;
    const bool known = info.SampleRate != 0;
    // Bytes per frame, divided by samples per frame and multiplied by the sample rate, are bytes
    // per second; 125 of them make one kbit/s. For 4180000 bytes in 10000 frames of 1152 samples
    // at 44100 Hz this gives 128, and the duration is 261 seconds.
    info.Bitrate = known ? roundEven(double(c.bytes) / c.frames / spf / 125.0 * info.SampleRate) : 0;
    info.Duration = known ? roundEven(double(c.frames) / info.SampleRate * spf) : 0;
  } else {
    info.VBR = false;
    info.Bitrate = tableBitrate(h);
    // Without both counts the first frame's rate stands for the whole file: 3200000 bytes at 128
    // kbit/s last 200 seconds.
    info.Duration = info.Bitrate ? roundEven(double(length - position) / (info.Bitrate * 125.0)) : 0;
  }
}

// Steps 4 to 10 on the header found at `position`; False for a reserved version or layer.
bool decodeHeader(const ID3File& file, int64_t position, int64_t length, MpegInfo& info) {
  Header h;
  if (!file.readZeroFilled(position, h.b, 4)) return false;
  h.version = (h.b[1] >> 3) & 3;
  if (h.version == Reserved) return false;
  info.Version = versionText(h.version);
  const int layerBits = (h.b[1] >> 1) & 3;
  if (layerBits == 0) return false;
  h.layer = 4 - layerBits;
  info.Version += QStringLiteral(" layer %1").arg(h.layer);

  // The protection bit is inverted; zero means that a checksum is present.
  info.Checksums = (h.b[1] & 1) == 0;
  info.ChannelMode = channelModeText(h);
  // Must be set before fillRates, which reads the sample rate from info.
  info.SampleRate = sampleRate(h);
  fillRates(info, h, vbrCounts(file, position, h), position, length);
  info.Copyrighted = h.b[3] & 0x08;
  info.IsOriginal = h.b[3] & 0x04;
  info.Emphasis = (h.b[3] & 0x03) != 0;
  return true;
}

// The value -1 means that no tag of that kind is there. V1Version is 1 when a track byte is
// present and 0 otherwise; V2Version is the major version, such as 3 for ID3v2.3.
void fillTagVersions(const ID3File& file, int64_t length, MpegInfo& info) {
  info.V1Version = -1;
  uint8_t v1[128];
  if (length >= 128 && file.readZeroFilled(length - 128, v1, 128) && std::memcmp(v1, "TAG", 3) == 0)
    info.V1Version = (v1[125] == 0 && v1[126] != 0) ? 1 : 0;
  info.V2Version = -1;
  uint8_t v2[4];
  if (file.readZeroFilled(0, v2, 4) && std::memcmp(v2, "ID3", 3) == 0) info.V2Version = v2[3];
  info.FileSize = length;
}

}  // namespace

bool ReadMpegInfo(const QString& path, MpegInfo& info) {
  ID3File file;
  if (!file.openRead(path)) return false;
  // The scan starts behind the ID3v2 tag, whose pictures or other data could contain bytes that
  // look like a sync.
  const int64_t start = ID3v2TagLength(file, 0);
  const int64_t length = file.length();
  if (length < 4) return false;

  const int64_t position = findSync(file, start, length);
  const bool found = position >= 0 && decodeHeader(file, position, length, info);
  // Runs even when no frame was found, so the tag versions and file size are filled in although
  // the result is false.
  fillTagVersions(file, length, info);
  return found;
}

}  // namespace mdlID3
