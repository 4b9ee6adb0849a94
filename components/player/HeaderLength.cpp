#include "components/player/HeaderLength.h"

#include "components/player/ProbeFile.h"

#include <QByteArray>
#include <array>

// The rules below follow what the decoder's demuxers do with the same bytes (where the audio
// starts after ID3v2 tags, which frame count they take, when they give it up for an estimate from
// the bit rate). Every layout they handle differently, or that could fail the decoder's open, is
// refused here and left to the decoder.

namespace player {

namespace {

// Room for the Xing/Info frame and the seven frames after it at any bit rate and sample rate.
constexpr qint64 kHeadBytes = 16 * 1024;

const uchar* bytes(const QByteArray& a) { return reinterpret_cast<const uchar*>(a.constData()); }
uint32_t be16(const uchar* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be24(const uchar* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }
uint32_t be32(const uchar* p) { return uint32_t(p[0]) << 24 | be24(p + 1); }

// Where the audio starts behind the ID3v2 tags in front, skipped one after another as the
// demuxers' common reader does; -1 for a tag read differently elsewhere (one with a footer) or
// reaching to the end.
qint64 afterId3v2(const ProbeFile& f) {
  qint64 at = 0;
  for (int tags = 0; tags < 16; ++tags) {
    const QByteArray h = f.bytes(at, 10);
    const uchar* p = bytes(h);
    if (h.size() < 10 || !h.startsWith("ID3") || p[3] == 0xFF || p[4] == 0xFF || ((p[6] | p[7] | p[8] | p[9]) & 0x80))
      return at;
    if (p[5] & 0x10) return -1;
    at += 10 + (qint64(p[6]) << 21 | qint64(p[7]) << 14 | qint64(p[8]) << 7 | p[9]);
    if (at >= f.size()) return -1;
  }
  return -1;
}

struct FrameHeader {
  uint32_t raw = 0;
  int version = 0;  // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
  int layer = 0;
  bool mono = false;
  int sampleRate = 0;
  int size = 0;  // bytes, for layer III with a bit rate; 0 otherwise
};

// Sync, version, layer, sample rate and channel mode: what stays the same from frame to frame.
constexpr uint32_t kStreamMask = 0xFFFE0CCF;
// Sync, version, layer and sample rate.
constexpr uint32_t kSameRateMask = 0xFFFE0C00;

bool parseHeader(const uchar* p, FrameHeader* h) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int v = (p[1] >> 3) & 3, l = (p[1] >> 1) & 3, bitrate = p[2] >> 4, rate = (p[2] >> 2) & 3;
  if (v == 1 || l == 0 || bitrate == 15 || rate == 3) return false;
  static constexpr int kRates[3] = {44100, 48000, 32000};
  static constexpr int kKbps1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr int kKbps2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  h->raw = be32(p);
  h->version = v == 3 ? 1 : v == 2 ? 2 : 25;
  h->layer = 4 - l;
  h->mono = (p[3] >> 6) == 3;
  h->sampleRate = kRates[rate] / (h->version == 1 ? 1 : h->version == 2 ? 2 : 4);
  const int kbps = h->version == 1 ? kKbps1[bitrate] : kKbps2[bitrate];
  h->size = h->layer == 3 && kbps ? (h->version == 1 ? 144000 : 72000) * kbps / h->sampleRate + ((p[2] >> 1) & 1) : 0;
  return true;
}

int samplesPerFrame(const FrameHeader& h) {
  if (h.layer == 1) return 384;
  if (h.layer == 2 || h.version == 1) return 1152;
  return 576;
}

// A first frame that is a Xing/Info frame, with what it announces.
struct XingFrame {
  FrameHeader header;
  uint32_t flags = 0;
  int64_t frames = 0;     // with flag 1
  int64_t announced = 0;  // bytes, with flag 2
  std::array<uchar, 100> toc{};  // with flags 1, 2 and 4
};

// The Xing/Info frame at the start of `head` (the bytes where the audio starts).
std::optional<XingFrame> xingFrame(const QByteArray& head) {
  const uchar* p = bytes(head);
  XingFrame x;
  if (head.size() < 4 || !parseHeader(p, &x.header) || x.header.layer != 3 || x.header.size <= 0) return std::nullopt;
  const qint64 tag = 4 + (x.header.version == 1 ? (x.header.mono ? 17 : 32) : (x.header.mono ? 9 : 17));
  if (tag + 120 > head.size()) return std::nullopt;
  const QByteArray id = head.mid(int(tag), 4);
  if (id != "Xing" && id != "Info") return std::nullopt;
  x.flags = be32(p + tag + 4);
  qint64 at = tag + 8;
  if (x.flags & 1) x.frames = be32(p + at), at += 4;
  if (x.flags & 2) x.announced = be32(p + at), at += 4;
  if (x.flags & 4) std::copy(p + at, p + at + 100, x.toc.begin());
  return x;
}

// The frames a file cut short still holds (see truncatedMp3Frames), or -1.
int64_t heldFrames(const ProbeFile& f, qint64 audioStart, const XingFrame& x) {
  if (!(x.flags & 1) || !(x.flags & 2)) return -1;
  // The audio bytes present: from the first frame to the end, less an ID3v1 tag at the end.
  const qint64 size = f.size();
  qint64 present = size - audioStart;
  if (x.frames <= 0 || x.announced <= 0 || present - 128 >= x.announced * 98 / 100) return -1;
  if (size >= 128 && f.bytes(size - 128, 3) == "TAG") present -= 128;
  if (present >= x.announced * 98 / 100) return -1;
  double share = double(present) / double(x.announced);
  if (x.flags & 4) {
    // The table gives, for each percent of the time, the share of bytes (in 256ths) before it.
    std::array<double, 101> toc{};
    for (int i = 0; i < 100; ++i) toc[size_t(i)] = x.toc[size_t(i)];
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
  return int64_t(share * double(x.frames) * samplesPerFrame(x.header));
}

std::optional<HeaderLength> mp3Length(const ProbeFile& f, qint64 at, const QByteArray& head) {
  const std::optional<XingFrame> x = xingFrame(head);
  if (!x) return std::nullopt;
  // The MP3 reader is the one chosen, and takes the Xing frame, only behind a run of frames from
  // the first byte: seven after the Xing frame, as the format probe's surest score asks, alike
  // in what the reader compares, and at the Xing frame's rate (which times its count).
  const uchar* p = bytes(head);
  qint64 pos = x->header.size;
  uint32_t first = 0;
  for (int i = 0; i < 7; ++i) {
    FrameHeader h;
    if (pos + 4 > head.size() || !parseHeader(p + pos, &h) || h.size <= 0 ||
        (h.raw & kSameRateMask) != (x->header.raw & kSameRateMask) || (i > 0 && (h.raw & kStreamMask) != first))
      return std::nullopt;
    first = h.raw & kStreamMask;
    pos += h.size;
  }
  // The decoder takes its rate from the frames it reads while probing, further on than these:
  // every whole frame at hand must agree too, or the decoder decides.
  while (pos + 4 <= head.size()) {
    FrameHeader h;
    if (!parseHeader(p + pos, &h) || h.size <= 0 || (h.raw & kStreamMask) != first) return std::nullopt;
    pos += h.size;
  }
  // A VBRI header would override the Xing frame's count.
  if (head.mid(36, 4) == "VBRI") return std::nullopt;
  if (!(x->flags & 1) || x->frames <= 0) return std::nullopt;
  // Much more file than the header announces is taken for joined files, timed by the bit rate.
  const qint64 after = f.size() - (at + 4);
  if (x->announced > 0 && after > x->announced && after - x->announced > (x->announced >> 4)) return std::nullopt;
  HeaderLength len{x->frames * samplesPerFrame(x->header), x->header.sampleRate};
  // The decoder caps absurd lengths; such a header is left to it.
  if (len.frames >= int64_t(1) << 40) return std::nullopt;
  if (const int64_t held = heldFrames(f, at, *x); held >= 0) len.frames = held;
  return len;
}

std::optional<HeaderLength> flacLength(const ProbeFile& f, qint64 at, const QByteArray& head) {
  // The stream information first, as the format probe checks it.
  if (head.size() < 8 + 34) return std::nullopt;
  const uchar* b = bytes(head) + 4;
  const uchar* si = b + 4;
  const uint32_t minBlock = be16(si), maxBlock = be16(si + 2), rate = be24(si + 10) >> 4;
  const int64_t samples = int64_t(si[13] & 0x0F) << 32 | be32(si + 14);
  if ((b[0] & 0x7F) != 0 || be24(b + 1) != 34 || minBlock < 16 || maxBlock < minBlock || rate == 0 ||
      rate > 655350 || samples == 0)
    return std::nullopt;
  // The metadata blocks up to the first frame. A picture or cue sheet the reader finds malformed
  // fails the open, as does a second stream information: left to the decoder.
  qint64 pos = at + 4;
  for (int blocks = 0;; ++blocks) {
    const QByteArray h = f.bytes(pos, 4);
    if (blocks == 64 || h.size() < 4) return std::nullopt;
    const int type = bytes(h)[0] & 0x7F;
    if ((type == 0 && blocks > 0) || type == 5 || type == 6) return std::nullopt;
    pos += 4 + be24(bytes(h) + 1);
    if (pos >= f.size()) return std::nullopt;
    if (bytes(h)[0] & 0x80) break;
  }
  // The first frame: where it names its rate, the decoder takes that one.
  const QByteArray frame = f.bytes(pos, 4);
  if (frame.size() < 4 || (be16(bytes(frame)) & 0xFFFE) != 0xFFF8) return std::nullopt;
  static constexpr uint32_t kRates[12] = {0, 88200, 176400, 192000, 8000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
  const int code = bytes(frame)[2] & 0x0F;
  if (code >= 12 || (code != 0 && kRates[code] != rate)) return std::nullopt;
  return HeaderLength{samples, int(rate)};
}

}  // namespace

std::optional<HeaderLength> headerLength(const ProbeFile& f) {
  if (f.size() <= 0) return std::nullopt;
  const qint64 at = afterId3v2(f);
  if (at < 0) return std::nullopt;
  // What the first block holds, for most files; more when the frames reach past it.
  const qint64 rest = 4096 - at % 4096;
  const QByteArray head = f.bytes(at, rest < 512 ? rest + 4096 : rest);
  if (head.startsWith("fLaC")) return flacLength(f, at, head);
  std::optional<HeaderLength> len = mp3Length(f, at, head);
  if (!len && head.size() < kHeadBytes) len = mp3Length(f, at, f.bytes(at, kHeadBytes));
  return len;
}

std::optional<HeaderLength> headerLength(const QString& path) { return headerLength(ProbeFile(path)); }

int64_t truncatedMp3Frames(const QString& path) {
  const ProbeFile f(path);
  const qint64 at = f.size() > 0 ? afterId3v2(f) : -1;
  if (at < 0) return -1;
  const std::optional<XingFrame> x = xingFrame(f.bytes(at, 4 + 32 + 120));
  return x ? heldFrames(f, at, *x) : -1;
}

}  // namespace player
