#include "components/player/Mp3Length.h"

#include "platform/core/RegularFile.h"

#include <QFile>
#include <array>

namespace player {

namespace {

constexpr qint64 kHeadBytes = 64 * 1024;  // room for a tag with a small picture before the frames

uint32_t be32(const uchar* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

struct FrameHeader {
  int version = 0;  // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
  int layer = 0;
  bool mono = false;
};

bool parseHeader(const uchar* p, FrameHeader* h) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int v = (p[1] >> 3) & 3, l = (p[1] >> 1) & 3, bitrate = p[2] >> 4, rate = (p[2] >> 2) & 3;
  if (v == 1 || l == 0 || bitrate == 0 || bitrate == 15 || rate == 3) return false;
  h->version = v == 3 ? 1 : v == 2 ? 2 : 25;
  h->layer = 4 - l;
  h->mono = (p[3] >> 6) == 3;
  return true;
}

int samplesPerFrame(const FrameHeader& h) {
  if (h.layer == 1) return 384;
  if (h.layer == 2 || h.version == 1) return 1152;
  return 576;
}

}  // namespace

int64_t truncatedMp3Frames(const QString& path) {
  QFile f;
  if (!platform::openRegularFile(f, path)) return -1;
  const qint64 size = f.size();
  const QByteArray head = f.read(kHeadBytes);
  const auto* p = reinterpret_cast<const uchar*>(head.constData());
  const qint64 n = head.size();
  qint64 at = 0;
  // An ID3v2 tag first: its size is stored in 7-bit bytes, plus 10 for a footer.
  if (n >= 10 && head.startsWith("ID3")) {
    at = 10 + (qint64(p[6] & 0x7F) << 21 | qint64(p[7] & 0x7F) << 14 | qint64(p[8] & 0x7F) << 7 | (p[9] & 0x7F));
    if (p[5] & 0x10) at += 10;
  }
  FrameHeader h;
  if (at + 4 > n || !parseHeader(p + at, &h) || h.layer != 3) return -1;
  const qint64 tag = at + 4 + (h.version == 1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17));
  if (tag + 120 > n) return -1;
  const QByteArray id = head.mid(tag, 4);
  if (id != "Xing" && id != "Info") return -1;
  const uint32_t flags = be32(p + tag + 4);
  if (!(flags & 1) || !(flags & 2)) return -1;
  const int64_t frames = be32(p + tag + 8);
  const int64_t announced = be32(p + tag + 12);
  // The audio bytes present: from the first frame to the end, less an ID3v1 tag at the end.
  qint64 present = size - at;
  if (size >= 128 && f.seek(size - 128) && f.read(3) == "TAG") present -= 128;
  if (frames <= 0 || announced <= 0 || present >= announced * 98 / 100) return -1;
  double share = double(present) / double(announced);
  if (flags & 4) {
    // The table gives, for each percent of the time, the share of bytes (in 256ths) before it.
    std::array<double, 101> toc{};
    for (int i = 0; i < 100; ++i) toc[size_t(i)] = p[tag + 16 + i];
    toc[100] = 256;
    const double target = share * 256;
    double percent = 100;
    for (int i = 0; i < 100; ++i) {
      if (target <= toc[size_t(i + 1)]) {
        const double span = toc[size_t(i + 1)] - toc[size_t(i)];
        percent = i + (span > 0 ? (target - toc[size_t(i)]) / span : 0);
        break;
      }
    }
    share = percent / 100;
  }
  return int64_t(share * double(frames) * samplesPerFrame(h));
}

}  // namespace player
