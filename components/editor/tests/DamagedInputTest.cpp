// Bad input through the editor control's Open: special files are refused without blocking,
// damaged files load their readable part and say so, impossible headers are refused; the
// previous document stays whenever nothing loads.
#include "components/editor/AudioEditor2.h"

#include "components/audio/Decoder.h"

#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <sys/stat.h>

using namespace suite::test;

namespace {

// A canonical 44-byte WAV header followed by `data`; the fields are written as given.
QByteArray wavBytes(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataSize,
                    const QByteArray& data) {
  QByteArray h;
  // Bytes are appended low one first, as WAV wants them, whatever the byte order of the host.
  auto u16 = [&](uint16_t v) { h.append(char(v & 0xff)).append(char(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xffff)); u16(uint16_t(v >> 16)); };
  // The lower bound keeps the block size at 1 when the header claims no channels: 0 * 16 / 8 would
  // give 0.
  const uint16_t align = uint16_t(std::max(1, channels * bits / 8));
  h.append("RIFF");
  // The RIFF size comes from the real data while the data chunk further down gets `dataSize` as
  // passed, so a case can make the two disagree.
  u32(uint32_t(36 + data.size()));
  h.append("WAVEfmt ");
  u32(16);
  u16(formatTag);
  u16(channels);
  u32(rate);
  // Unsigned arithmetic wraps here for the huge rate of the negative-rate case, which is well
  // defined.
  u32(rate * align);
  u16(align);
  u16(bits);
  h.append("data");
  u32(dataSize);
  return h + data;
}

QByteArray pcm16(const Sound& s) {
  QByteArray b;
  for (float v : s.samples) {
    // Clamping first keeps the product within -32767 to 32767, so the conversion to 16 bits cannot
    // overflow.
    const int16_t x = int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767));
    b.append(char(x & 0xff)).append(char((x >> 8) & 0xff));
  }
  return b;
}

QByteArray cut(const QByteArray& b, double share) { return b.left(int(b.size() * share)); }

// The header fields at their canonical offsets, rewritten after the fact.
QByteArray withAlignAndBits(QByteArray b, uint16_t align, uint16_t bits) {
  // Offsets 32 and 34 hold because wavBytes puts a fixed 16-byte format chunk first. The array was
  // passed by value, so the caller's bytes stay unchanged.
  qToLittleEndian<uint16_t>(align, b.data() + 32);
  qToLittleEndian<uint16_t>(bits, b.data() + 34);
  return b;
}

// One byte flipped in the middle (a page checksum fails), or a stretch taken out (a gap).
QByteArray flipped(QByteArray b) {
  // XOR with a nonzero value is certain to change the byte, whatever it was. The input must not be
  // empty.
  b[b.size() / 2] = char(b[b.size() / 2] ^ 0x5a);
  return b;
}
// The bytes from one third to one half go missing, a sixth of the file, and the two remaining
// pieces are joined directly.
QByteArray gapped(const QByteArray& b) { return b.left(b.size() / 3) + b.mid(b.size() / 2); }

// Deterministic garbage over a stretch in the middle.
QByteArray garbled(QByteArray b, int length = 4096) {
  // The fixed seed gives the same garbage on each run, so a failure can be repeated. The top byte
  // is used because the low bits of such a generator repeat after short periods. The loop also
  // stops at the end of a short file.
  uint32_t x = 12345;
  for (int i = b.size() / 2; i < b.size() / 2 + length && i < b.size(); ++i) {
    x = x * 1103515245 + 12345;
    b[i] = char(x >> 24);
  }
  return b;
}

class DamagedInputTest : public SuiteTest {};

TEST_F(DamagedInputTest, EachBadInputGivesItsCodeWarningAndFrames) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  const Sound tone = sine(440, 4.0, 44100);  // 176400 frames
  const int64_t all = tone.frames();
  auto encoded = [&](const QString& name, const QStringList& args) {
    const QString p = tempPath("src/" + name);
    // This has to be EXPECT: gtest's ASSERT macros return without a value, which a lambda
    // returning bytes does not allow.
    EXPECT_TRUE(encodeWithFfmpeg(tone, p, args));
    return fileBytes(p);
  };
  const QByteArray wav = wavBytes(1, 1, 44100, 16, uint32_t(all * 2), pcm16(tone));
  const QByteArray mp3 = encoded("a.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"});
  const QByteArray flac = encoded("a.flac", {});
  const QByteArray ogg = encoded("a.ogg", {"-c:a", "libvorbis"});
  // The faststart flag moves the index ahead of the audio, so a file cut at 60% still has it. The
  // next file is encoded without the flag and keeps its index at the end, where the same cut
  // removes it.
  const QByteArray m4a = encoded("a.m4a", {"-c:a", "aac", "-movflags", "+faststart"});
  const QByteArray m4aMoovLast = encoded("b.m4a", {"-c:a", "aac"});
  const QByteArray wma = encoded("a.wma", {"-c:a", "wmav2", "-b:a", "128k"});
  // The length is passed explicitly because the header contains zero bytes, at which a plain C
  // string would end.
  QByteArray hugeId3("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10);  // a tag claiming 256 MB
  hugeId3 += mp3;

  const QString fifo = tempPath("x.wav");
  // Nothing ever writes to this pipe, so an Open that waited for a writer would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = tempPath("folder.wav");
  QDir().mkpath(folder);

  // The expected LoadDamaged result for a file that loads. Refused files are listed as Clean,
  // since the loop expects no damage flag after a refusal.
  enum Warn { Clean, Damaged };
  const struct Case {
    QString name;
    QByteArray bytes;  // empty: the path above is used as it is
    int rc;
    Warn warn;
    // Lossy codecs get some slack for padding and lost blocks. For cut.wav the bounds are tight:
    // 60% of 352844 bytes is 211706, less the 44-byte header leaves 105831 frames of two bytes,
    // between 88200 and 105840.
    int64_t minFrames, maxFrames;  // of the loaded document when rc is 0
  } cases[] = {
      {"x.wav", {}, audio::FileUnreadable, Clean, 0, 0},
      {"folder.wav", {}, audio::FileUnreadable, Clean, 0, 0},
      {"whole.wav", wav, audio::Ok, Clean, all, all},
      {"whole.mp3", mp3, audio::Ok, Clean, all - 2048, all + 2048},
      {"whole.flac", flac, audio::Ok, Clean, all, all},
      {"whole.ogg", ogg, audio::Ok, Clean, all - 2048, all + 2048},
      {"whole.m4a", m4a, audio::Ok, Clean, all - 2048, all + 2048},
      {"cut.wav", cut(wav, 0.6), audio::Ok, Damaged, all / 2, all * 6 / 10},
      {"cut.mp3", cut(mp3, 0.6), audio::Ok, Damaged, all / 2, all * 6 / 10 + 1152},
      {"cut.flac", cut(flac, 0.6), audio::Ok, Damaged, all / 3, all * 7 / 10},
      {"cut.ogg", cut(ogg, 0.6), audio::Ok, Damaged, all / 5, all * 7 / 10},
      {"cut.m4a", cut(m4a, 0.6), audio::Ok, Damaged, all / 3, all * 7 / 10},
      {"moov-lost.m4a", cut(m4aMoovLast, 0.6), audio::FileCorrupt, Clean, 0, 0},
      {"oversized.wav", wavBytes(1, 1, 44100, 16, uint32_t(all * 20), pcm16(tone)), audio::Ok, Damaged, all, all},
      {"zero-size.wav", wavBytes(1, 1, 44100, 16, 0, pcm16(tone)), audio::Ok, Clean, all, all},
      {"tag-says-mp3.wav", wavBytes(0x55, 1, 44100, 16, uint32_t(all * 2), pcm16(tone)), audio::FileCorrupt, Clean, 0, 0},
      {"garbled.mp3", garbled(mp3), audio::Ok, Damaged, all * 9 / 10, all + 2 * 1152},
      {"garbled.flac", garbled(flac), audio::Ok, Damaged, all * 8 / 10, all},
      {"garbled.ogg", garbled(ogg, 600), audio::Ok, Damaged, all / 3, all + 2048},
      {"bad-checksum.ogg", flipped(ogg), audio::Ok, Damaged, all / 3, all + 2048},
      {"gap.ogg", gapped(ogg), audio::Ok, Damaged, all / 3, all * 9 / 10},
      {"whole.wma", wma, audio::Ok, Clean, all - 4096, all + 4096},
      {"cut.wma", cut(wma, 0.6), audio::Ok, Damaged, all / 3, all * 7 / 10},
      {"garbled.wma", garbled(wma), audio::Ok, Damaged, all / 3, all + 4096},
      {"garbled.m4a", garbled(m4a), audio::Ok, Damaged, all / 3, all + 2048},
      {"flipped.flac", flipped(flac), audio::Ok, Damaged, all / 3, all},
      {"flipped.m4a", flipped(m4a), audio::Ok, Damaged, all / 3, all + 2048},
      {"gap.mp3", gapped(mp3), audio::Ok, Damaged, all / 3, all},
      {"gap.flac", gapped(flac), audio::Ok, Damaged, all / 3, all},
      {"gap.m4a", gapped(m4a), audio::Ok, Damaged, all / 4, all + 2048},
      // Headers that contradict themselves are refused rather than read as noise.
      {"alaw-16bit.wav", wavBytes(6, 1, 44100, 16, uint32_t(all * 2), pcm16(tone)), audio::FileCorrupt, Clean, 0, 0},
      {"mulaw-16bit.wav", wavBytes(7, 1, 44100, 16, uint32_t(all * 2), pcm16(tone)), audio::FileCorrupt, Clean, 0, 0},
      {"block-size.wav", withAlignAndBits(wavBytes(1, 2, 44100, 16, uint32_t(all * 2), pcm16(tone)), 3, 16),
       audio::FileCorrupt, Clean, 0, 0},
      {"12bit-in-8.wav", withAlignAndBits(wavBytes(1, 1, 44100, 16, uint32_t(all * 2), pcm16(tone)), 1, 12),
       audio::FileCorrupt, Clean, 0, 0},
      {"huge-id3.mp3", hugeId3, audio::FileCorrupt, Clean, 0, 0},
      {"no-channels.wav", wavBytes(1, 0, 44100, 16, 1000, QByteArray(1000, 0)), audio::Unsupported, Clean, 0, 0},
      {"200-channels.wav", wavBytes(1, 200, 44100, 16, 40000, QByteArray(40000, 0)), audio::FileCorrupt, Clean, 0, 0},
      {"negative-rate.wav", wavBytes(1, 1, 0xfffff000u, 16, 1000, QByteArray(1000, 0)), audio::FileCorrupt, Clean, 0, 0},
  };

  // One editor serves the whole table, so state left over from an earlier case would show up in a
  // later one.
  AudioEditor2 ed;
  // A quarter second at 8000 Hz is 2000 frames, far from the 176400 of the test tone, so the frame
  // count tells which document is loaded.
  const Sound kept = sine(220, 0.25, 8000);
  const QString keptPath = tempPath("kept.wav");
  ASSERT_TRUE(writeWav(keptPath, kept));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // Reopening the good file before each case gives a known previous document, whatever the last
    // case loaded.
    ASSERT_EQ(ed.Open(keptPath), 0);
    // Empty bytes mark the pipe and the folder, which exist already and must not be written to.
    const QString path = c.bytes.isEmpty() ? tempPath(c.name) : writeFile(tempPath(c.name), c.bytes);
    const int rc = ed.Open(path);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(ed.LastError(), c.rc);
    if (rc != audio::Ok) {
      EXPECT_FALSE(ed.LoadDamaged());
      EXPECT_EQ(ed.Position().TotalSamples(), kept.frames()) << "the previous document stays";
      continue;
    }
    // Equality checks both directions: a missed warning fails, and so does a warning on an intact
    // file.
    EXPECT_EQ(ed.LoadDamaged(), c.warn == Damaged);
    EXPECT_GE(ed.Position().TotalSamples(), c.minFrames);
    EXPECT_LE(ed.Position().TotalSamples(), c.maxFrames);
  }
}

// Samples narrower than their container (12 bits in 16, 20 in 24, 7 in 8) are read as the
// container holds them: the same samples sox reads from the file that names the container's width.
TEST_F(DamagedInputTest, NarrowSamplesReadAsTheirContainerHoldsThem) {
  if (!haveTool("sox")) GTEST_SKIP() << "sox missing";
  const Sound tone = sine(440, 0.2, 44100);
  const struct {
    uint16_t bits, container;
  } cases[] = {{12, 16}, {20, 24}, {7, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    const int bytes = c.container / 8;
    QByteArray data;
    for (float v : tone.samples) {
      // Left-justified, the unused low bits zero, as a writer of `bits` leaves them.
      const int32_t full = int32_t(std::lround(double(v) * 0.9 * (1 << (c.container - 1))));
      // For 12 bits in 16 the mask clears the low four bits, so 1000 becomes 992 and -1000 becomes
      // -1008.
      const int32_t kept = full & ~((1 << (c.container - c.bits)) - 1);
      // WAV stores 8-bit samples unsigned with silence at 128, while wider ones are signed. The
      // offset is even, so the cleared low bit stays zero.
      const uint32_t stored = bytes == 1 ? uint32_t(kept + 128) : uint32_t(kept);
      for (int b = 0; b < bytes; ++b) data.append(char((stored >> (8 * b)) & 0xff));
    }
    const QByteArray narrow = wavBytes(1, 1, 44100, c.bits, uint32_t(data.size()), data);
    // wavBytes derives the block size from the narrow width, giving 1 byte for 12 bits; the
    // container's real size of 2 is written over it here.
    const QString path = writeFile(tempPath(QString("narrow-%1.wav").arg(c.bits)), withAlignAndBits(narrow, uint16_t(bytes), c.bits));
    // The twin holds identical sample bytes and differs in its header, which names the full
    // container width. Its decoding by sox is the reference.
    const QString twin = writeFile(tempPath(QString("container-%1.wav").arg(c.bits)), wavBytes(1, 1, 44100, c.container, uint32_t(data.size()), data));
    const QByteArray expected = soxChannel(twin, 1);
    ASSERT_EQ(expected.size(), tone.frames() * 2);

    int err = -1;
    std::unique_ptr<audio::Decoder> d = audio::Decoder::open(path, &err);
    ASSERT_TRUE(d) << err;
    // The 16 spare frames let a decoder that delivers too much be caught by the count below,
    // instead of being cut off at the expected length.
    std::vector<float> got(size_t(tone.frames()) + 16);
    ASSERT_EQ(d->read(got.data(), int64_t(got.size())), tone.frames());
    EXPECT_FALSE(d->damaged());
    int worst = 0;
    for (int64_t i = 0; i < tone.frames(); ++i) {
      // The decoder's floats are scaled back to 16-bit steps to compare with sox's output; a
      // difference of one step is accepted as rounding.
      const int ours = int(std::lround(double(got[size_t(i)]) * 32768));
      const int theirs = qFromLittleEndian<int16_t>(expected.constData() + 2 * i);
      worst = std::max(worst, std::abs(ours - theirs));
    }
    EXPECT_LE(worst, 1) << "the same samples as sox, not noise";
  }
}

}  // namespace
