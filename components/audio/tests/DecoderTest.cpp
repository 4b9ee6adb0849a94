#include "components/audio/Decoder.h"

#include "components/audio/Codecs.h"
#include "components/audio/Encoder.h"
#include "components/audio/FormatConverter.h"
#include "testsupport/ChildJob.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// ---- 16-bit WAV without the codec libraries ----

void putLe(QByteArray& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.append(char(v >> (8 * i)));
}

QByteArray chunk(const char* id, const QByteArray& payload) {
  QByteArray c(id);
  putLe(c, uint32_t(payload.size()), 4);
  return c + payload + (payload.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// A 16-bit PCM WAV of `samples`, with other chunks before and after its data.
QByteArray wav16(int rate, int channels, const std::vector<int16_t>& samples, const QByteArray& before,
                 const QByteArray& after, int fmtSize) {
  QByteArray fmt;
  putLe(fmt, 1, 2);
  putLe(fmt, channels, 2);
  putLe(fmt, rate, 4);
  putLe(fmt, rate * 2 * channels, 4);
  putLe(fmt, 2 * channels, 2);
  putLe(fmt, 16, 2);
  fmt.append(QByteArray(fmtSize - 16, '\0'));
  QByteArray data;
  for (int16_t v : samples) putLe(data, uint16_t(v), 2);
  const QByteArray body = "WAVE" + chunk("fmt ", fmt) + before + chunk("data", data) + after;
  QByteArray riff("RIFF");
  putLe(riff, uint32_t(body.size()), 4);
  return riff + body;
}

// Read without the codec libraries, a 16-bit WAV gives what the codec path gave: the samples
// (ffmpeg reading the same file is the oracle), the stream's facts, the run read in place and
// exact seeks, whatever chunks lie around the data.
TEST_F(DecoderTest, PlainWavReadsExactlyAsTheCodecPathDid) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  const struct {
    int rate, channels;
    QByteArray before, after;
    int fmtSize;
  } cases[] = {
      {8000, 1, {}, {}, 16},
      {44100, 2, chunk("LIST", "INFOISFTodd"), chunk("id3 ", "tag"), 18},
      {48000, 6, chunk("fact", "abcd") + chunk("JUNK", "xyz"), {}, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels);
    std::vector<int16_t> samples{-32768, 32767, 0, -1, 1};
    for (int i = 0; samples.size() < size_t(c.channels) * 9001; ++i) samples.push_back(int16_t(i * 7919));
    samples.resize(size_t(c.channels) * 9001);
    const QByteArray bytes = wav16(c.rate, c.channels, samples, c.before, c.after, c.fmtSize);
    const QString path = tempPath(QStringLiteral("plain%1.wav").arg(c.channels));
    writeFile(path, bytes);
    int err = 1;
    auto d = audio::Decoder::open(path, &err);
    ASSERT_TRUE(d) << err;
    const audio::StreamInfo& info = d->info();
    EXPECT_EQ(info.sampleRate, c.rate);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.frames, 9001);
    EXPECT_EQ(info.codec, "pcm_s16le");
    EXPECT_EQ(info.container, "wav");
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.bitRate, int64_t(c.rate) * c.channels * 16);
    audio::PlainPcm16 run;
    ASSERT_TRUE(d->plainPcm16(&run));
    EXPECT_EQ(run.offset, bytes.indexOf("data") + 8);
    EXPECT_EQ(run.frames, 9001);
    const std::vector<float> all = readAll(*d);
    EXPECT_EQ(all, decodeWithFfmpeg(path).samples);
    EXPECT_FALSE(d->damaged());
    std::vector<float> frame(size_t(c.channels));
    ASSERT_TRUE(d->seek(4567));
    ASSERT_EQ(d->read(frame.data(), 1), 1);
    EXPECT_EQ(frame[0], all[size_t(4567 * c.channels)]);
    ASSERT_TRUE(d->seek(9001));
    EXPECT_EQ(d->read(frame.data(), 1), 0);
  }
}

bool codecLibraryMapped() {
  QFile maps("/proc/self/maps");
  return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("/libav");
}

int64_t silence(float* out, int64_t frames) {
  std::fill(out, out + frames, 0.f);
  return frames;
}

// Opens, reads and seeks the WAV args[0] and writes a 16-bit WAV args[1]: 0 when no codec
// library was loaded for it.
const ChildJob wavOnlyJob("wav-only", [](const QStringList& args) {
  auto d = audio::Decoder::open(args.value(0));
  if (!d || readAll(*d).empty() || !d->seek(100)) return 1;
  if (audio::encodeFile(args.value(1), audio::EncodeSettings{}, 22050, 1, 22050, silence) != audio::Ok) return 2;
  return codecLibraryMapped() ? 3 : 0;
});

// Where the codec libraries cannot be loaded: WAV args[0] still reads and a WAV is still
// written; MP3 args[1] and an MP3 to write fail as unsupported; nothing crashes.
const ChildJob noCodecsJob("no-codecs", [](const QStringList& args) {
  QString why;
  if (audio::codecs(audio::Codecs::Format, &why) || !why.contains("libavutil.so")) return 1;
  int err = 0;
  auto wav = audio::Decoder::open(args.value(0), &err);
  if (!wav || readAll(*wav).size() != 22050) return 2;
  if (audio::Decoder::open(args.value(1), &err) || err != audio::Unsupported) return 3;
  audio::EncodeSettings s;
  if (audio::encodeFile(args.value(2) + "/a.wav", s, 8000, 1, 800, silence) != audio::Ok) return 4;
  s.kind = audio::FileKind::Mp3;
  if (audio::encodeFile(args.value(2) + "/a.mp3", s, 8000, 1, 800, silence) != audio::Unsupported) return 5;
  if (audio::FormatConverter(8000, 1, 44100, 1).ok()) return 6;
  return 0;
});

TEST_F(DecoderTest, WavWorkLoadsNoCodecLibraryAndWorksWithoutOne) {
  const QString wav = tempPath("plain.wav");
  ASSERT_TRUE(writeWav(wav, sine(440, 0.5)));
  EXPECT_EQ(runJob("wav-only", {wav, tempPath("out.wav")}), 0);

  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  const QString mp3 = tempPath("a.mp3");
  ASSERT_TRUE(encodeWithFfmpeg(sine(440, 0.5), mp3, {"-c:a", "libmp3lame"}));
  const QString out = QFileInfo(tempPath("out/x")).absolutePath();
  ASSERT_TRUE(QDir().mkpath(out));
  EXPECT_EQ(runJobWithoutLibrary("no-codecs", {wav, mp3, out}, "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)),
            0);
  EXPECT_TRUE(QFileInfo(out + "/a.wav").size() > 44);
}

}  // namespace
