// Bad input through the editor control's Open: special files are refused without blocking,
// damaged files load their readable part and say so, impossible headers are refused; the
// previous document stays whenever nothing loads.
#include "components/editor/AudioEditor2.h"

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
  auto u16 = [&](uint16_t v) { h.append(char(v & 0xff)).append(char(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(uint16_t(v & 0xffff)); u16(uint16_t(v >> 16)); };
  const uint16_t align = uint16_t(std::max(1, channels * bits / 8));
  h.append("RIFF");
  u32(uint32_t(36 + data.size()));
  h.append("WAVEfmt ");
  u32(16);
  u16(formatTag);
  u16(channels);
  u32(rate);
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
    const int16_t x = int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767));
    b.append(char(x & 0xff)).append(char((x >> 8) & 0xff));
  }
  return b;
}

QByteArray cut(const QByteArray& b, double share) { return b.left(int(b.size() * share)); }

// Deterministic garbage over a stretch in the middle.
QByteArray garbled(QByteArray b) {
  uint32_t x = 12345;
  for (int i = b.size() / 2; i < b.size() / 2 + 4096 && i < b.size(); ++i) {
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
    EXPECT_TRUE(encodeWithFfmpeg(tone, p, args));
    return fileBytes(p);
  };
  const QByteArray wav = wavBytes(1, 1, 44100, 16, uint32_t(all * 2), pcm16(tone));
  const QByteArray mp3 = encoded("a.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"});
  const QByteArray flac = encoded("a.flac", {});
  const QByteArray ogg = encoded("a.ogg", {"-c:a", "libvorbis"});
  const QByteArray m4a = encoded("a.m4a", {"-c:a", "aac", "-movflags", "+faststart"});
  const QByteArray m4aMoovLast = encoded("b.m4a", {"-c:a", "aac"});
  QByteArray hugeId3("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10);  // a tag claiming 256 MB
  hugeId3 += mp3;

  const QString fifo = tempPath("x.wav");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = tempPath("folder.wav");
  QDir().mkpath(folder);

  enum Warn { Clean, Damaged, Either };
  const struct Case {
    QString name;
    QByteArray bytes;  // empty: the path above is used as it is
    int rc;
    Warn warn;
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
      // A cut Ogg stream ends at its last whole page and gives no sign of the rest.
      {"cut.ogg", cut(ogg, 0.6), audio::Ok, Either, all / 5, all * 7 / 10},
      {"cut.m4a", cut(m4a, 0.6), audio::Ok, Damaged, all / 3, all * 7 / 10},
      {"moov-lost.m4a", cut(m4aMoovLast, 0.6), audio::FileCorrupt, Clean, 0, 0},
      {"oversized.wav", wavBytes(1, 1, 44100, 16, uint32_t(all * 20), pcm16(tone)), audio::Ok, Damaged, all, all},
      {"zero-size.wav", wavBytes(1, 1, 44100, 16, 0, pcm16(tone)), audio::Ok, Clean, all, all},
      {"tag-says-mp3.wav", wavBytes(0x55, 1, 44100, 16, uint32_t(all * 2), pcm16(tone)), audio::FileCorrupt, Clean, 0, 0},
      {"garbled.mp3", garbled(mp3), audio::Ok, Damaged, all * 9 / 10, all + 2 * 1152},
      {"garbled.flac", garbled(flac), audio::Ok, Damaged, all * 9 / 10, all},
      {"huge-id3.mp3", hugeId3, audio::FileCorrupt, Clean, 0, 0},
      {"no-channels.wav", wavBytes(1, 0, 44100, 16, 1000, QByteArray(1000, 0)), audio::Unsupported, Clean, 0, 0},
      {"200-channels.wav", wavBytes(1, 200, 44100, 16, 40000, QByteArray(40000, 0)), audio::FileCorrupt, Clean, 0, 0},
      {"negative-rate.wav", wavBytes(1, 1, 0xfffff000u, 16, 1000, QByteArray(1000, 0)), audio::FileCorrupt, Clean, 0, 0},
  };

  AudioEditor2 ed;
  const Sound kept = sine(220, 0.25, 8000);
  const QString keptPath = tempPath("kept.wav");
  ASSERT_TRUE(writeWav(keptPath, kept));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    ASSERT_EQ(ed.Open(keptPath), 0);
    const QString path = c.bytes.isEmpty() ? tempPath(c.name) : writeFile(tempPath(c.name), c.bytes);
    const int rc = ed.Open(path);
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(ed.LastError(), c.rc);
    if (rc != audio::Ok) {
      EXPECT_FALSE(ed.LoadDamaged());
      EXPECT_EQ(ed.Position().TotalSamples(), kept.frames()) << "the previous document stays";
      continue;
    }
    if (c.warn != Either) {
      EXPECT_EQ(ed.LoadDamaged(), c.warn == Damaged);
    }
    EXPECT_GE(ed.Position().TotalSamples(), c.minFrames);
    EXPECT_LE(ed.Position().TotalSamples(), c.maxFrames);
  }
}

}  // namespace
