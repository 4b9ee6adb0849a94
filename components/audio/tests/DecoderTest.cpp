/*
 * Runs the decoder on files made on the spot by ffmpeg, sox and libsndfile or built byte by byte,
 * and compares the result with the source, with ffmpeg's decoding or with its own one-thread
 * result. Helpers make a file, may damage it, and read it to the end; the tests then compare
 * length, samples, error code and damage flag. Reads on several threads must match the one-thread
 * samples bit for bit. The jobs near the end run in child processes, since which libraries are
 * loaded is a property of the whole process.
 */
#include "components/audio/Decoder.h"

#include "components/audio/Codecs.h"
#include "components/audio/Encoder.h"
#include "components/audio/FormatConverter.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/SampleStore.h"
#include "testsupport/ChildJob.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sndfile.h>

#include <cmath>
#include <functional>
#include <string_view>

using namespace suite::test;

namespace {

// The extra one per cent keeps float rounding from failing a difference of exactly one step.
constexpr double kLosslessTolerance = 1.0 / 32768 * 1.01;  // one 16-bit step

// Reads count frames while the buffers hold samples, hence the factor of channels. An error ends
// the loop just as the end of the file does, so tests that must tell them apart use decodeOn.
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
  // Different lengths start the result at 1e9, beyond the tolerance used here, so a short decode
  // cannot pass on its common part.
  double m = a.size() == b.size() ? 0 : 1e9;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) m = std::max(m, double(std::fabs(a[i] - b[i])));
  return m;
}

// Within this namespace it hides the suite::test helper of the same name, so calls that want the
// path back spell out suite::test::writeFile.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Raw VOX has no header, so the rate is lost on writing and openVox must be told it. The channel
// count is fixed at 1, so s must be mono: sndfile takes one value per frame from it.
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
    // The subdirectory, the space and the non-ASCII letter put path handling to the test with
    // every format.
    QString path = tempPath(QString::fromUtf8("fmt/ä ") + c.file);
    ASSERT_TRUE(encodeWithFfmpeg(src, path, c.args));
    // Lossy codecs may add delay and padding, so the expected length comes from ffmpeg's decoding
    // and not from the source.
    Sound oracle = decodeWithFfmpeg(path);
    int err = 1;
    auto d = audio::Decoder::open(path, &err);
    ASSERT_TRUE(d) << err;
    EXPECT_EQ(err, audio::Ok);
    EXPECT_EQ(d->info().sampleRate, 22050);
    EXPECT_EQ(d->info().channels, c.channels);
    std::vector<float> got = readAll(*d);
    EXPECT_EQ(int64_t(got.size()) / c.channels, oracle.frames());
    // Lossy samples differ from the source one by one, so just their level is compared. 8-bit WAV
    // is listed as lossy because its step of 1/128 is far wider than the 16-bit tolerance.
    if (c.lossless) EXPECT_LE(maxDiff(got, src.samples), kLosslessTolerance);
    else EXPECT_NEAR(rms(got), rms(src.samples), 0.05);
    // Large reads take whole decoded frames straight into the caller's buffer, small ones go
    // through the decoder's own: the samples must be the same.
    auto again = audio::Decoder::open(path);
    ASSERT_TRUE(again);
    // 37 does not divide the usual codec frame sizes such as 1024 or 1152, so the reads break the
    // decoded frames at ever different places.
    std::vector<float> small, buf(37 * c.channels);
    for (int64_t n; (n = again->read(buf.data(), 37)) > 0;)
      small.insert(small.end(), buf.begin(), buf.begin() + n * c.channels);
    EXPECT_EQ(small, got);
  }
}

// The tone becomes one channel and noise the other; the noise gives the codec work that does not
// repeat. args come after the defaults, so an -ar among them replaces 44100. An empty string means
// ffmpeg failed, which the callers must check.
QString ffmpegMade(const QString& path, double seconds, const QStringList& args, const QString& tone = "440") {
  const QStringList argv = QStringList{"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                       "sine=f=" + tone + ":d=" + QString::number(seconds), "-f", "lavfi", "-i",
                                       "anoisesrc=a=0.1:d=" + QString::number(seconds), "-filter_complex",
                                       "[0][1]amerge=inputs=2", "-ar", "44100"} +
                           args + QStringList{path};
  return runTool(argv) == 0 ? path : QString();
}

// An MPEG audio file with one stray byte put between two frames in the middle of its data, or
// before every third frame.
bool insertJunkBetweenFrames(const QString& path, bool everywhere = false) {
  QByteArray b = fileBytes(path);
  qsizetype at = 0;
  // An ID3v2 tag is a 10-byte header and a body whose size is stored as four 7-bit groups. Size
  // bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is at 267.
  if (b.startsWith("ID3") && b.size() > 10)
    at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
  static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  std::vector<qsizetype> starts;
  // A frame starts with eleven set bits. The walk jumps from header to header by computed length
  // and ends where that pattern is not found, as at a trailing tag.
  while (at + 4 <= b.size() && uchar(b[at]) == 0xff && (uchar(b[at + 1]) & 0xe0) == 0xe0) {
    starts.push_back(at);
    const int bitrate = kbps[(uchar(b[at + 2]) >> 4) & 15], pad = (uchar(b[at + 2]) >> 1) & 1;
    // Index 0 is free format, whose header does not tell the frame's length, so the walk cannot go
    // on.
    if (!bitrate) return false;
    // This length holds for MPEG-1 Layer III at 44100 Hz, so the file must be of that kind. At 128
    // kbit/s it gives 417 bytes, 418 with padding.
    at += 144000 * bitrate / 44100 + pad;
  }
  // 32 s at 1152 samples a frame are about 1225 frames; fewer than 100 mean that the walk lost its
  // way, and the file is left as it was.
  if (starts.size() < 100) return false;
  if (everywhere)
    for (size_t i = starts.size() - 1; i > 0; --i) {
      // Going from the last frame to the first keeps the remaining offsets true, because an
      // insertion moves only the bytes behind it. Frame 0 gets no junk before it.
      if (i % 3 == 0) b.insert(starts[i], char(0x5a));
    }
  else
    b.insert(starts[starts.size() / 2], char(0x5a));
  writeFile(path, b);
  return true;
}

// Hashes the raw bytes, so 0.0 and -0.0 count as different, which == would miss. A mismatch also
// prints two numbers instead of millions of samples.
size_t hashOf(const std::vector<float>& v) {
  return std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(float)));
}

struct Decoded {
  std::vector<float> samples;
  int threads = 1;     // that decoded it, as the decoder tells after the read
  bool damaged = false;
  int64_t error = 0;   // the first negative read
};

// With threads 0 the decoder is not asked to split before reading, which gives the reference the
// other runs are compared with.
Decoded decodeOn(const QString& path, int threads) {
  Decoded out;
  int err = 0;
  auto d = audio::Decoder::open(path, &err);
  if (!d) {
    // A failed open is reported in the same field as a failed read, with no samples and threads
    // left at 1.
    out.error = err;
    return out;
  }
  if (threads) d->decodeOnThreads(threads);
  const int ch = d->info().channels;
  std::vector<float> buf(size_t(50000) * ch);
  // Zero is the end of the file; a negative count is kept as the error, along with the samples
  // read before it.
  for (int64_t n; (n = d->read(buf.data(), 50000)) != 0;) {
    if (n < 0) {
      out.error = n;
      break;
    }
    out.samples.insert(out.samples.end(), buf.begin(), buf.begin() + n * ch);
  }
  // Asked again once the reading is over, so that a decoder that began on several threads and fell
  // back to one is not counted as split.
  out.threads = d->decodeOnThreads(threads);
  out.damaged = d->damaged();
  return out;
}

// Every file is read by the split road exactly as one decoder reads it; codecs whose state no
// lead-in can rebuild stay on one thread.
TEST_F(DecoderTest, SplitDecodeGivesTheOneThreadSamplesBitForBit) {
  if (!haveTool("ffmpeg") || !haveTool("sox")) GTEST_SKIP() << "ffmpeg or sox missing";
  // make builds the file in the given directory and returns its path, or an empty string on
  // failure. splits tells whether more than one thread is expected to decode it.
  struct Case {
    const char* name;
    std::function<QString(const QString&)> make;
    bool splits;
  };
  const double secs = 32;
  // The inner lambda copies file and args because it runs long after this call has returned and
  // its parameters are gone.
  auto ff = [&](const char* file, QStringList args) {
    return [=](const QString& dir) { return ffmpegMade(dir + "/" + file, secs, args); };
  };
  const std::vector<Case> cases = {
      {"mp3 CBR with seek table", ff("cbr.mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}), true},
      {"mp3 CBR without", ff("cbr-plain.mp3", {"-c:a", "libmp3lame", "-b:a", "192k", "-write_xing", "0"}), true},
      {"mp3 VBR with seek table", ff("vbr.mp3", {"-c:a", "libmp3lame", "-q:a", "4"}), true},
      {"mp3 VBR without", ff("vbr-plain.mp3", {"-c:a", "libmp3lame", "-q:a", "2", "-write_xing", "0"}), true},
      {"mp3 32k mono, a deep bit reservoir",
       ff("low.mp3", {"-c:a", "libmp3lame", "-b:a", "32k", "-ac", "1", "-ar", "48000"}), true},
      {"mp3 with ID3v2 and a junk byte between frames",
       [&](const QString& dir) {
         const QString f = ffmpegMade(dir + "/junk.mp3", secs,
                                      {"-c:a", "libmp3lame", "-b:a", "128k", "-id3v2_version", "3", "-metadata",
                                       "title=Long title", "-write_xing", "0"});
         return insertJunkBetweenFrames(f) ? f : QString();
       },
       true},
      {"mp3 with junk before every third frame: nowhere to cut",
       [&](const QString& dir) {
         const QString f = ffmpegMade(dir + "/junky.mp3", secs, {"-c:a", "libmp3lame", "-b:a", "128k", "-write_xing", "0"});
         return insertJunkBetweenFrames(f, true) ? f : QString();
       },
       false},
      {"mp2", ff("a.mp2", {"-c:a", "mp2", "-b:a", "192k"}), false},
      {"Vorbis, three chained streams",
       [&](const QString& dir) {
         QByteArray chain;
         // Three qualities and three tones (500, 1100 and 700 Hz) make the links differ, so
         // decoding one link with the setup of another would show. Ogg allows whole streams to be
         // joined byte after byte.
         for (const char* q : {"2", "8", "4"}) {
           const QString link = ffmpegMade(dir + "/link" + q + ".ogg", secs / 3, {"-c:a", "libvorbis", "-q:a", q},
                                           QString::number(300 + 100 * QByteArray(q).toInt()));
           if (link.isEmpty()) return QString();
           chain += fileBytes(link);
         }
         return suite::test::writeFile(dir + "/chain.ogg", chain);
       },
       true},
      {"FLAC without seek table (ffmpeg)", ff("a.flac", {"-c:a", "flac"}), true},
      {"FLAC with seek table (sox)",
       [&](const QString& dir) {
         const QString wav = ffmpegMade(dir + "/src.wav", secs, {"-c:a", "pcm_s24le"});
         return runTool({"sox", wav, dir + "/sox.flac"}) == 0 ? dir + "/sox.flac" : QString();
       },
       true},
      {"AAC in M4A", ff("a.m4a", {"-c:a", "aac", "-b:a", "160k"}), false},
      {"WMA", ff("a.wma", {"-c:a", "wmav2", "-b:a", "128k"}), false},
  };
  const QString dir = QFileInfo(tempPath("split/x")).absolutePath();
  ASSERT_TRUE(QDir().mkpath(dir));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = c.make(dir);
    ASSERT_FALSE(path.isEmpty());
    const Decoded one = decodeOn(path, 0);
    ASSERT_EQ(one.error, 0);
    // Guards against comparing two equally short decodes. The limit is 1367100 samples; even the
    // mono case at 48000 Hz has about 1536000.
    ASSERT_GT(one.samples.size(), size_t(44100 * (secs - 1)));
    const size_t hash = hashOf(one.samples);
    // One thread must give the same samples and must not count as split; two and eight cut the
    // file at different places.
    for (int threads : {1, 2, 8}) {
      SCOPED_TRACE(threads);
      const Decoded split = decodeOn(path, threads);
      EXPECT_EQ(split.error, 0);
      EXPECT_EQ(split.samples.size(), one.samples.size());
      EXPECT_EQ(hashOf(split.samples), hash);
      EXPECT_EQ(split.damaged, one.damaged);
      // The split road must really have been taken where it is claimed, without going back.
      EXPECT_EQ(split.threads > 1, c.splits && threads > 1) << split.threads;
    }
  }
}

// Damage is met where one thread meets it: the same samples, the same verdict.
TEST_F(DecoderTest, DamagedFilesSplitGiveTheOneThreadResult) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  const QString dir = QFileInfo(tempPath("split-damage/x")).absolutePath();
  ASSERT_TRUE(QDir().mkpath(dir));
  const std::vector<std::pair<const char*, QStringList>> sources = {
      {"a.mp3", {"-c:a", "libmp3lame", "-b:a", "192k"}},
      {"a.ogg", {"-c:a", "libvorbis"}},
      {"a.flac", {"-c:a", "flac"}},
  };
  for (const auto& [file, args] : sources) {
    const QString clean = ffmpegMade(dir + "/" + file, 32, args);
    ASSERT_FALSE(clean.isEmpty());
    const QByteArray bytes = fileBytes(clean);
    QByteArray garbage = bytes;
    // A fixed formula instead of random bytes, so a failure can be repeated. 7919 is odd, so 256
    // steps pass through every byte value before the pattern starts again. The length stays as it
    // was.
    for (qsizetype i = 0; i < 3000; ++i) garbage[bytes.size() / 2 + i] = char((i * 7919 + 13) & 0xff);
    const std::vector<std::pair<const char*, QByteArray>> damages = {{"cut", bytes.left(bytes.size() * 6 / 10)},
                                                                     {"garbage", garbage}};
    for (const auto& [how, damaged] : damages) {
      SCOPED_TRACE(QString("%1 %2").arg(file, how).toStdString());
      const QString path = suite::test::writeFile(dir + "/" + how + "-" + file, damaged);
      // What one thread makes of the damaged file is the measure, even where that is an error; no
      // fixed sample count is expected.
      const Decoded one = decodeOn(path, 0);
      const Decoded split = decodeOn(path, 8);
      EXPECT_EQ(split.error, one.error);
      EXPECT_EQ(split.samples.size(), one.samples.size());
      EXPECT_EQ(hashOf(split.samples), hashOf(one.samples));
      EXPECT_EQ(split.damaged, one.damaged);
      // A cut file must be reported as damaged. Garbage need not be, since a decoder may find its
      // way again without noticing; there both runs just have to agree.
      EXPECT_TRUE(one.damaged || std::string(how) == "garbage");
    }
  }
}

// A file written to while it is read on several threads is refused, never joined from two
// versions.
TEST_F(DecoderTest, FileChangedDuringASplitReadIsRefused) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  const QString mp3 = ffmpegMade(tempPath("changing.mp3"), 32, {"-c:a", "libmp3lame", "-b:a", "192k"});
  ASSERT_FALSE(mp3.isEmpty());
  auto d = audio::Decoder::open(mp3);
  ASSERT_TRUE(d);
  // Without a real split the rest would prove nothing, so the test stops here if one thread is all
  // it gets.
  ASSERT_GT(d->decodeOnThreads(8), 1);
  std::vector<float> buf(size_t(50000) * 2);
  // A first read of little more than a second makes sure decoding has begun on the old content
  // before the file changes.
  ASSERT_EQ(d->read(buf.data(), 50000), 50000);
  {
    // The scope closes the file, so the buffered bytes have reached it before reading goes on.
    // They overwrite the middle and leave the size unchanged, so a comparison of sizes could not
    // notice them.
    QFile f(mp3);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(f.size() / 2));
    f.write(QByteArray(4000, '\x55'));
  }
  int64_t n = 0;
  // Samples handed out before the change is noticed are allowed; what counts is that the last read
  // is an error and not a normal end.
  while ((n = d->read(buf.data(), 50000)) > 0) {
  }
  EXPECT_EQ(n, audio::FileUnreadable);
}

// Linux keeps one directory per living thread here, so the count includes threads that the decoder
// started itself.
int threadsOfThisProcess() { return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

// A document loads on every core with the samples one thread gives; a load given up half-way
// (the caller's reader says Cancelled) keeps the document and leaves no decoding thread behind.
TEST_F(DecoderTest, SplitLoadsFillTheDocumentAndCancelledOnesLeaveItAndNoThread) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  const QString mp3 = ffmpegMade(tempPath("cancel.mp3"), 40, {"-c:a", "libmp3lame", "-b:a", "192k"});
  ASSERT_FALSE(mp3.isEmpty());
  // Passes three reads on to the real decoder and answers the fourth with Cancelled, as a user
  // stopping a load would. It holds a reference, so the wrapped decoder must outlive it.
  class GivesUp final : public audio::Decoder {
  public:
    explicit GivesUp(audio::Decoder& inner) : inner_(inner) {}
    const audio::StreamInfo& info() const override { return inner_.info(); }
    int64_t read(float* out, int64_t frames) override {
      return ++reads_ > 3 ? int64_t(audio::Cancelled) : inner_.read(out, frames);
    }
    bool seek(int64_t frame) override { return inner_.seek(frame); }
    int64_t readPcm16(int16_t* out, int64_t frames) override {
      // Shares its counter with read, so the load is given up at the same point whichever sample
      // width the store asks for.
      return ++reads_ > 3 ? int64_t(audio::Cancelled) : inner_.readPcm16(out, frames);
    }
    // Keeps the count on its way through, so the test can show that the cancelled load really was
    // on several threads.
    int decodeOnThreads(int threads, bool pcm16) override { return threads_ = inner_.decodeOnThreads(threads, pcm16); }
    int threads_ = 0;

  private:
    audio::Decoder& inner_;
    int reads_ = 0;
  };
  const std::vector<float> one = decodeOn(mp3, 0).samples;
  for (audio::SampleWidth width : {audio::SampleWidth::Float32, audio::SampleWidth::Pcm16}) {
    // The store starts as 8000 Hz mono, while the file is 44100 Hz stereo: the load has to take
    // over the format of the file, hence two values per frame below.
    audio::SampleStore whole(8000, 1, audio::SampleStore::kInMemory);
    whole.setSampleWidth(width);
    auto d = audio::Decoder::open(mp3);
    ASSERT_TRUE(d);
    ASSERT_EQ(whole.load(*d), audio::Ok);
    EXPECT_GT(d->decodeOnThreads(), 1);
    std::vector<float> expected = one;
    // A 16-bit store gives back rounded values, so the reference takes the same trip to 16 bits
    // and back before the hashes are compared.
    if (width == audio::SampleWidth::Pcm16)
      for (float& v : expected) v = audio::fromPcm16(audio::toPcm16(v));
    std::vector<float> loaded(size_t(whole.frames()) * 2);
    ASSERT_EQ(whole.read(0, whole.frames(), loaded.data()), whole.frames());
    EXPECT_EQ(hashOf(loaded), hashOf(expected));
  }
  audio::SampleStore store(8000, 1, audio::SampleStore::kInMemory);
  const std::vector<float> kept(1000, 0.25f);
  ASSERT_EQ(store.insert(0, kept.data(), 1000), audio::Ok);
  // Revision, length, rate and content are noted before the load, so that a change to one of them
  // by the cancelled load is found.
  const uint64_t revision = store.revision();
  // Counted before the decoder is opened; the scope below destroys it before the second count, so
  // a thread that outlived its decoder would show as a difference.
  const int threadsBefore = threadsOfThisProcess();
  {
    auto d = audio::Decoder::open(mp3);
    ASSERT_TRUE(d);
    GivesUp cancelling(*d);
    EXPECT_EQ(store.load(cancelling), audio::Cancelled);
    EXPECT_GT(cancelling.threads_, 1);
  }
  EXPECT_EQ(threadsOfThisProcess(), threadsBefore);
  EXPECT_EQ(store.revision(), revision);
  EXPECT_EQ(store.frames(), 1000);
  EXPECT_EQ(store.sampleRate(), 8000);
  std::vector<float> back(1000);
  EXPECT_EQ(store.read(0, 1000, back.data()), 1000);
  EXPECT_EQ(back, kept);
}

TEST_F(DecoderTest, BadFilesGiveDistinctCodes) {
  // The name says MP3 and the content is text, so the verdict has to come from the bytes and not
  // from the extension.
  QString text = tempPath("notes.mp3");
  writeFile(text, QByteArray("This is a shopping list, not a sound.\n").repeated(200));
  QString empty = tempPath("empty.wav");
  writeFile(empty, {});
  QString whole = tempPath("whole.wav");
  ASSERT_TRUE(writeWav(whole, sine(440, 0.5)));
  QFile wf(whole);
  ASSERT_TRUE(wf.open(QIODevice::ReadOnly));
  QString cut = tempPath("cut.wav");
  // 30 bytes end inside the fmt chunk, whose body fills bytes 20 to 35: clearly a WAV, but one
  // that cannot be described.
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
  // Any error will do; what matters is that the sound the playlist names is not opened in its
  // place.
  EXPECT_LT(err, 0);
  // To ffmpeg a name beginning with pipe:0 means standard input. It must be taken as a plain file
  // name, and the 11025 samples, 0.25 s at 44100 Hz, prove that the file itself was read.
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
  // Neighbouring samples differ by one 16-bit step, so landing a single frame off changes the
  // value: frame 12345 holds 4345 / 32768 and the next one 4346 / 32768. Both formats keep such
  // values exactly.
  for (int i = 0; i < 40000; ++i) ramp.samples.push_back(float((i % 16000) - 8000) / 32768.f);
  QString wav = tempPath("ramp.wav"), flac = tempPath("ramp.flac");
  ASSERT_TRUE(writeWav(wav, ramp));
  ASSERT_TRUE(encodeWithFfmpeg(ramp, flac));
  for (const QString& path : {wav, flac}) {
    SCOPED_TRACE(path.toStdString());
    auto d = audio::Decoder::open(path);
    ASSERT_TRUE(d);
    float buf[4];
    // The order goes forward, back, close to the end and back again, so a seek cannot rely on the
    // position left by the one before. 39990 still leaves room for the four frames read.
    for (int64_t at : {int64_t(12345), int64_t(3), int64_t(39990), int64_t(20000)}) {
      ASSERT_TRUE(d->seek(at));
      ASSERT_EQ(d->read(buf, 4), 4);
      EXPECT_FLOAT_EQ(buf[0], ramp.samples[at]);
    }
    // A seek past the 40000 frames succeeds, and the read after it reports the end, not an error.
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
  // Without a header the length can come only from the data, at 4 bits a sample, and must still be
  // exact.
  EXPECT_EQ(int64_t(got.size()), s.frames());
  EXPECT_NEAR(toneAmplitude(got, 8000, 500), 0.4, 0.05);
  EXPECT_FALSE(audio::Decoder::openVox(tempPath("none.vox"), 8000, &err));
  EXPECT_EQ(err, audio::FileMissing);
}

// ---- 16-bit WAV without the codec libraries ----

void putLe(QByteArray& b, uint32_t v, int bytes) {
  // Lowest byte first, whatever the machine's own order: 44100 in 4 bytes becomes 44 AC 00 00 in
  // hex.
  for (int i = 0; i < bytes; ++i) b.append(char(v >> (8 * i)));
}

// The size field leaves out the pad byte: the payload "tag" stores 3 but takes 8 + 3 + 1 = 12
// bytes. The id must be four characters long.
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
  // Bytes per second and then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  putLe(fmt, rate * 2 * channels, 4);
  putLe(fmt, 2 * channels, 2);
  putLe(fmt, 16, 2);
  // fmtSize must be at least 16. With 18, two zero bytes follow, an extension of length zero as
  // many writers add.
  fmt.append(QByteArray(fmtSize - 16, '\0'));
  QByteArray data;
  for (int16_t v : samples) putLe(data, uint16_t(v), 2);
  const QByteArray body = "WAVE" + chunk("fmt ", fmt) + before + chunk("data", data) + after;
  QByteArray riff("RIFF");
  // The RIFF size counts from the word WAVE onwards, without its own 8 bytes.
  putLe(riff, uint32_t(body.size()), 4);
  return riff + body;
}

// Read without the codec libraries, a 16-bit WAV gives what the codec path gave: the samples
// (ffmpeg reading the same file is the oracle), the stream's facts, the run read in place and
// exact seeks, whatever chunks lie around the data.
TEST_F(DecoderTest, PlainWavReadsExactlyAsTheCodecPathDid) {
  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  // The extra chunks include odd payloads of 11 and 3 bytes, so a reader that forgets the pad byte
  // looks for the data one byte too early.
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
    // The extremes and the values around zero come first, where a wrong scale or sign shows; the
    // rest is a fixed pattern wrapped to 16 bits.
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
    // The samples start 8 bytes after the chunk's id: at 44 in the first case, and at 66 in the
    // second with its longer fmt and the LIST chunk before the data.
    EXPECT_EQ(run.offset, bytes.indexOf("data") + 8);
    EXPECT_EQ(run.frames, 9001);
    const std::vector<float> all = readAll(*d);
    // Exact equality, with no tolerance: both sides must turn 16-bit values into the same floats.
    EXPECT_EQ(all, decodeWithFfmpeg(path).samples);
    EXPECT_FALSE(d->damaged());
    std::vector<float> frame(size_t(c.channels));
    ASSERT_TRUE(d->seek(4567));
    ASSERT_EQ(d->read(frame.data(), 1), 1);
    EXPECT_EQ(frame[0], all[size_t(4567 * c.channels)]);
    // The frame just past the last one is a valid place to seek to, and reading there gives the
    // end.
    ASSERT_TRUE(d->seek(9001));
    EXPECT_EQ(d->read(frame.data(), 1), 0);
  }
}

bool codecLibraryMapped() {
  QFile maps("/proc/self/maps");
  // If the map cannot be opened the answer is true, so a failed look counts as a loaded library
  // and cannot make the test pass.
  return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("/libav");
}

// Writes one value per frame, so it suits mono encodes only. It has no end of its own; the length
// passed to encodeFile has to stop it.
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
  // Looked at last, since a library loaded on demand would appear only after the reading and
  // writing.
  return codecLibraryMapped() ? 3 : 0;
});

// Where the codec libraries cannot be loaded: WAV args[0] still reads and a WAV is still
// written; MP3 args[1] and an MP3 to write fail as unsupported; nothing crashes.
const ChildJob noCodecsJob("no-codecs", [](const QStringList& args) {
  QString why;
  // The reason must name the library that was withheld, which also shows that the codecs failed
  // for the intended cause.
  if (audio::codecs(audio::Codecs::Format, &why) || !why.contains("libavutil.so")) return 1;
  int err = 0;
  auto wav = audio::Decoder::open(args.value(0), &err);
  if (!wav || readAll(*wav).size() != 22050) return 2;
  if (audio::Decoder::open(args.value(1), &err) || err != audio::Unsupported) return 3;
  audio::EncodeSettings s;
  if (audio::encodeFile(args.value(2) + "/a.wav", s, 8000, 1, 800, silence) != audio::Ok) return 4;
  // Just the kind changes between the two encodes, so the refusal is due to MP3 and not to another
  // setting.
  s.kind = audio::FileKind::Mp3;
  if (audio::encodeFile(args.value(2) + "/a.mp3", s, 8000, 1, 800, silence) != audio::Unsupported) return 5;
  if (audio::FormatConverter(8000, 1, 44100, 1).ok()) return 6;
  return 0;
});

TEST_F(DecoderTest, WavWorkLoadsNoCodecLibraryAndWorksWithoutOne) {
  const QString wav = tempPath("plain.wav");
  ASSERT_TRUE(writeWav(wav, sine(440, 0.5)));
  // Comes before the check for ffmpeg, because this half needs no tool and should run everywhere.
  EXPECT_EQ(runJob("wav-only", {wav, tempPath("out.wav")}), 0);

  if (!haveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  const QString mp3 = tempPath("a.mp3");
  ASSERT_TRUE(encodeWithFfmpeg(sine(440, 0.5), mp3, {"-c:a", "libmp3lame"}));
  const QString out = QFileInfo(tempPath("out/x")).absolutePath();
  ASSERT_TRUE(QDir().mkpath(out));
  // The name carries the major version of the headers this test was built with, which is how the
  // loader names the library. The other libav libraries depend on libavutil, so withholding it is
  // enough to stop them as well.
  EXPECT_EQ(runJobWithoutLibrary("no-codecs", {wav, mp3, out}, "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)),
            0);
  // More than the 44 header bytes: the WAV written without the libraries holds samples too.
  EXPECT_TRUE(QFileInfo(out + "/a.wav").size() > 44);
}

}  // namespace
