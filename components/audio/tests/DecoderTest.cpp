#include "components/audio/Decoder.h"

#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <sndfile.h>

#include <cmath>

using namespace suite::test;

namespace {

constexpr double kLosslessTolerance = 1.0 / 32768 * 1.01;  // one 16-bit step

std::vector<float> readAll(audio::Decoder& d) {
  std::vector<float> out;
  std::vector<float> buf(4096 * d.info().channels);
  for (;;) {
    int64_t n = d.read(buf.data(), 4096);
    if (n <= 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + n * d.info().channels);
  }
  return out;
}

double maxDiff(const std::vector<float>& a, const std::vector<float>& b) {
  double m = a.size() == b.size() ? 0 : 1e9;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) m = std::max(m, double(std::fabs(a[i] - b[i])));
  return m;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

bool writeVox(const QString& path, const Sound& s) {
  SF_INFO info{};
  info.samplerate = s.rate;
  info.channels = 1;
  info.format = SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM;
  SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
  if (!f) return false;
  sf_writef_float(f, s.samples.data(), s.frames());
  sf_close(f);
  return true;
}

class DecoderTest : public SuiteTest {};

struct FormatCase {
  const char* file;
  QStringList args;
  int channels;
  bool lossless;
};

TEST_F(DecoderTest, DecodesEveryInputFormatWithExactLengthRateAndChannels) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  const std::vector<FormatCase> cases = {
      {"a.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}, 2, false},
      {"a.mp2", {"-c:a", "mp2"}, 2, false},
      {"a.ogg", {"-c:a", "libvorbis"}, 2, false},
      {"a.wma", {"-c:a", "wmav2"}, 2, false},
      {"a.wmv", {"-c:a", "wmav2", "-f", "asf"}, 1, false},
      {"a.m4a", {"-c:a", "aac"}, 2, false},
      {"a.mp4", {"-c:a", "aac"}, 1, false},
      {"a.aac", {"-c:a", "aac"}, 2, false},
      {"a.aiff", {}, 2, true},
      {"a.flac", {}, 1, true},
      {"a.au", {}, 2, true},
      {"u8.wav", {"-c:a", "pcm_u8"}, 1, false},
      {"s16.wav", {}, 2, true},
      {"s24.wav", {"-c:a", "pcm_s24le"}, 2, true},
      {"s32.wav", {"-c:a", "pcm_s32le"}, 1, true},
      {"f32.wav", {"-c:a", "pcm_f32le"}, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Sound src = c.channels == 2 ? stereoTones(440, 660, 1.3, 22050) : sine(440, 1.3, 22050);
    QString path = tempPath(QString::fromUtf8("fmt/ä ") + c.file);
    ASSERT_TRUE(encodeWithFfmpeg(src, path, c.args));
    Sound oracle = decodeWithFfmpeg(path);
    int err = 1;
    auto d = audio::Decoder::open(path, &err);
    ASSERT_TRUE(d) << err;
    EXPECT_EQ(err, audio::Ok);
    EXPECT_EQ(d->info().sampleRate, 22050);
    EXPECT_EQ(d->info().channels, c.channels);
    std::vector<float> got = readAll(*d);
    EXPECT_EQ(int64_t(got.size()) / c.channels, oracle.frames());
    if (c.lossless) EXPECT_LE(maxDiff(got, src.samples), kLosslessTolerance);
    else EXPECT_NEAR(rms(got), rms(src.samples), 0.05);
    // Large reads take whole decoded frames straight into the caller's buffer, small ones go
    // through the decoder's own: the samples must be the same.
    auto again = audio::Decoder::open(path);
    ASSERT_TRUE(again);
    std::vector<float> small, buf(37 * c.channels);
    for (int64_t n; (n = again->read(buf.data(), 37)) > 0;)
      small.insert(small.end(), buf.begin(), buf.begin() + n * c.channels);
    EXPECT_EQ(small, got);
  }
}

TEST_F(DecoderTest, BadFilesGiveDistinctCodes) {
  QString text = tempPath("notes.mp3");
  writeFile(text, QByteArray("This is a shopping list, not a sound.\n").repeated(200));
  QString empty = tempPath("empty.wav");
  writeFile(empty, {});
  QString whole = tempPath("whole.wav");
  ASSERT_TRUE(writeWav(whole, sine(440, 0.5)));
  QFile wf(whole);
  ASSERT_TRUE(wf.open(QIODevice::ReadOnly));
  QString cut = tempPath("cut.wav");
  writeFile(cut, wf.read(30));

  struct { QString path; int code; } cases[] = {
      {text, audio::Unsupported},
      {tempPath("absent.wav"), audio::FileMissing},
      {empty, audio::FileCorrupt},
      {cut, audio::FileCorrupt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    int err = 0;
    EXPECT_FALSE(audio::Decoder::open(c.path, &err));
    EXPECT_EQ(err, c.code);
  }
}

TEST_F(DecoderTest, PathsAreNeverProtocolsOrPlaylists) {
  // A playlist naming another file must not be followed.
  QString inner = tempPath("inner.wav");
  ASSERT_TRUE(writeWav(inner, sine(440, 0.5)));
  QString list = tempPath("list.m3u8");
  writeFile(list, QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n") + QFile::encodeName(inner) +
                      "\n#EXT-X-ENDLIST\n");
  int err = 0;
  EXPECT_FALSE(audio::Decoder::open(list, &err));
  EXPECT_LT(err, 0);
  QString odd = tempPath("pipe:0|x.wav");
  ASSERT_TRUE(writeWav(odd, sine(440, 0.25)));
  auto d = audio::Decoder::open(odd, &err);
  ASSERT_TRUE(d) << err;
  EXPECT_EQ(readAll(*d).size(), size_t(11025));
}

TEST_F(DecoderTest, SeekLandsOnTheExactFrame) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  Sound ramp;
  ramp.rate = 8000;
  for (int i = 0; i < 40000; ++i) ramp.samples.push_back(float((i % 16000) - 8000) / 32768.f);
  QString wav = tempPath("ramp.wav"), flac = tempPath("ramp.flac");
  ASSERT_TRUE(writeWav(wav, ramp));
  ASSERT_TRUE(encodeWithFfmpeg(ramp, flac));
  for (const QString& path : {wav, flac}) {
    SCOPED_TRACE(path.toStdString());
    auto d = audio::Decoder::open(path);
    ASSERT_TRUE(d);
    float buf[4];
    for (int64_t at : {int64_t(12345), int64_t(3), int64_t(39990), int64_t(20000)}) {
      ASSERT_TRUE(d->seek(at));
      ASSERT_EQ(d->read(buf, 4), 4);
      EXPECT_FLOAT_EQ(buf[0], ramp.samples[at]);
    }
    ASSERT_TRUE(d->seek(50000));
    EXPECT_EQ(d->read(buf, 4), 0);
  }
}

TEST_F(DecoderTest, VoxOpensAtTheGivenRate) {
  Sound s = sine(500, 1.0, 8000, 1, 0.4);
  QString path = tempPath("a.vox");
  ASSERT_TRUE(writeVox(path, s));
  int err = 1;
  auto d = audio::Decoder::openVox(path, 8000, &err);
  ASSERT_TRUE(d) << err;
  EXPECT_EQ(d->info().sampleRate, 8000);
  EXPECT_EQ(d->info().channels, 1);
  std::vector<float> got = readAll(*d);
  EXPECT_EQ(int64_t(got.size()), s.frames());
  EXPECT_NEAR(toneAmplitude(got, 8000, 500), 0.4, 0.05);
  EXPECT_FALSE(audio::Decoder::openVox(tempPath("none.vox"), 8000, &err));
  EXPECT_EQ(err, audio::FileMissing);
}

}  // namespace
