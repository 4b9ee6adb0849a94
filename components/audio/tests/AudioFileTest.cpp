// The recorders' file writer: formats read back by soxi and ffprobe, the file valid after every
// block, after a killed writer and after a full disk.
#include "components/audio/AudioFile.h"

#include "components/audio/Decoder.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/WavWriter.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace suite::test;

namespace {

std::vector<int16_t> pcm16(const Sound& s) {
  std::vector<int16_t> out(s.samples.size());
  audio::toPcm16(s.samples.data(), out.data(), int64_t(out.size()));
  return out;
}

// One stream's fields by ffprobe ("codec_name=mp3" lines into a map).
std::map<QString, QString> probe(const QString& path) {
  // Stream and format fields land in one map, so a key printed twice keeps its last value. Callers
  // read with at(), which throws on a field that ffprobe did not print, so a missing field fails
  // the test instead of reading as empty.
  QString out;
  runTool({"ffprobe", "-v", "error", "-show_entries",
           "stream=codec_name,sample_rate,channels,bit_rate:format=duration,format_name", "-of",
           "default=noprint_wrappers=1", path},
          &out);
  std::map<QString, QString> m;
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) m[line.section('=', 0, 0)] = line.section('=', 1);
  return m;
}

QString soxi(const QString& option, const QString& path) {
  QString out;
  runTool({"soxi", option, path}, &out);
  return out.trimmed();
}

uint32_t le32(const QByteArray& b, int at) {
  // The step through uint8_t matters where char is signed: a byte 0xFF would otherwise widen to
  // 0xFFFFFFFF and spoil the higher bytes.
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

// The two sizes of a WAV agree with the file: RIFF = size - 8, data = size - 44 (less the pad
// byte that follows an odd count).
void expectWavSizesTrue(const QString& path) {
  const QByteArray b = fileBytes(path);
  ASSERT_GE(b.size(), 44);
  EXPECT_EQ(b.left(4), "RIFF");
  EXPECT_EQ(le32(b, 4), uint32_t(b.size() - 8));
  // Adding the lowest bit rounds an odd data size up to the pad byte: 801 bytes of samples must
  // leave 802 bytes behind the header.
  EXPECT_EQ(le32(b, 40) + (le32(b, 40) & 1), uint32_t(b.size() - 44));
}

class AudioFileTest : public SuiteTest {};

// The first fields are what is asked for, the want fields what the writer must settle on.
// bitsOrKbps holds bits per sample for WAV and kbit/s for MP3; wantKbps is not looked at for WAV.
struct FormatCase {
  bool mp3;
  int rate, channels, bitsOrKbps;
  int wantRate, wantKbps;
};

TEST_F(AudioFileTest, EveryFormatOfTheRecordersIsReadBackAsSettled) {
  if (!haveTool("ffprobe") || !haveTool("soxi")) GTEST_SKIP() << "ffprobe/soxi missing";
  // The two MP3 cases ask for bitrates outside the range of their rate: 320 kbit/s at 8000 Hz must
  // come down to 64, and 8 kbit/s at 48000 Hz must go up to 32.
  std::vector<FormatCase> cases = {{false, 8000, 1, 8, 8000, 0},   {false, 22050, 2, 8, 22050, 0},
                                   {false, 44100, 1, 16, 44100, 0}, {false, 48000, 2, 16, 48000, 0},
                                   {true, 8000, 1, 320, 8000, 64},  {true, 48000, 2, 8, 48000, 32}};
  for (int rate : {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000})
    cases.push_back({true, rate, 2, rate >= 32000 ? 128 : 64, rate, rate >= 32000 ? 128 : 64});
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(QString("%1 %2 Hz %3 ch %4").arg(c.mp3 ? "mp3" : "wav").arg(c.rate).arg(c.channels).arg(c.bitsOrKbps).toStdString());
    audio::AudioFile f;
    ASSERT_EQ(c.mp3 ? f.SetMp3Format(c.rate, c.bitsOrKbps, c.channels) : f.SetWavFormat(c.rate, c.channels, c.bitsOrKbps), 0);
    EXPECT_EQ(f.SampleRate(), c.wantRate);
    EXPECT_EQ(f.Channels(), c.channels);
    if (c.mp3) {
      EXPECT_EQ(f.BitrateKbps(), c.wantKbps);
    }
    const QString path = tempPath(QString("f%1_%2_%3.%4").arg(c.rate).arg(c.channels).arg(c.bitsOrKbps).arg(c.mp3 ? "mp3" : "wav"));
    ASSERT_EQ(f.Create(path, 0), 0);
    // The block is built from the rate and channels the object reports after its format was set.
    // Two blocks of one second give the 2.0 s expected of the duration below.
    const std::vector<int16_t> block = pcm16(sine(1000, 1.0, f.SampleRate(), f.Channels(), 0.5));
    for (int i = 0; i < 2; ++i) ASSERT_EQ(f.WriteArray(block), 0);
    EXPECT_EQ(f.Close(), 0);

    const auto p = probe(path);
    EXPECT_EQ(p.at("sample_rate").toInt(), c.wantRate);
    EXPECT_EQ(p.at("channels").toInt(), c.channels);
    // MP3 carries no info frame here: its length reads with the encoder's delay and padding,
    // up to three frames (1152 samples, 576 below 32000 Hz).
    const double frame = (c.wantRate >= 32000 ? 1152.0 : 576.0) / c.wantRate;
    // At 44100 Hz three frames are 3456 samples, about 0.078 s; at 8000 Hz they are 1728 samples,
    // 0.216 s.
    EXPECT_NEAR(p.at("duration").toDouble(), 2.0, c.mp3 ? 3 * frame : 0.001);
    EXPECT_EQ(soxi("-r", path).toInt(), c.wantRate);
    EXPECT_EQ(soxi("-c", path).toInt(), c.channels);
    if (c.mp3) {
      EXPECT_EQ(p.at("codec_name"), "mp3");
      EXPECT_EQ(p.at("bit_rate").toInt(), c.wantKbps * 1000);
      const Sound back = decodeWithFfmpeg(path);
      // The source tone has amplitude 0.5; the lower bound leaves room for lossy coding but fails
      // on silence or noise.
      EXPECT_GT(toneAmplitude(back.channel(0), back.rate, 1000), 0.3) << "playable";
    } else {
      EXPECT_EQ(p.at("codec_name"), c.bitsOrKbps == 8 ? "pcm_u8" : "pcm_s16le");
      EXPECT_EQ(soxi("-b", path).toInt(), c.bitsOrKbps);
    }
  }
}

TEST_F(AudioFileTest, AWavIsWholeAfterEveryBlockAndHoldsWhatWasWritten) {
  audio::AudioFile f;
  ASSERT_EQ(f.SetWavFormat(44100, 2, 16), 0);
  const QString path = tempPath("live.wav");
  ASSERT_EQ(f.Create(path, 0), 0);
  // Checked before the first block too: a recording stopped at once must already have a true
  // header.
  expectWavSizesTrue(path);
  std::vector<int16_t> all;
  for (int i = 0; i < 3; ++i) {
    // Length and first tone change with i (22050, 26460 and 30870 frames), so a block lost,
    // repeated or put in the wrong place shows in the comparison.
    const std::vector<int16_t> block = pcm16(stereoTones(300 + 100 * i, 700, 0.5 + 0.1 * i));
    ASSERT_EQ(f.WriteArray(block), 0);
    all.insert(all.end(), block.begin(), block.end());
    expectWavSizesTrue(path);
    // The file is read through its path while f still has it open, so samples waiting in a buffer
    // of this process would be missed here.
    EXPECT_EQ(pcm16(readWav(path)), all) << "a copy taken now holds every block so far";
  }
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(pcm16(readWav(path)), all);
}

// A writer in a child process, killed after `blocks` blocks while it waits for the next one:
// what it leaves. (A kill between a block's samples and its header update leaves the header one
// block short: the file then reads as every block but the last.)
QString killedMidRecording(const QString& path, bool mp3, int blocks) {
  // Two pipes keep the processes in step: the child reports each finished block on done, then
  // waits on next for leave to write another.
  int done[2], next[2];
  if (::pipe(done) != 0 || ::pipe(next) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    audio::AudioFile f;
    mp3 ? f.SetMp3Format(44100, 128, 2) : f.SetWavFormat(44100, 2, 16);
    // The child leaves by _exit, which runs no destructors and no exit handlers, so it cannot
    // carry out the cleanup that belongs to the test process it was copied from.
    if (f.Create(path, 0) != 0) ::_exit(1);
    const std::vector<int16_t> block = pcm16(sine(440, 0.25, 44100, 2, 0.5));
    char c;
    for (;;) {
      if (f.WriteArray(block) != 0) ::_exit(2);
      if (::write(done[1], "b", 1) != 1 || ::read(next[0], &c, 1) != 1) ::_exit(3);
    }
  }
  char c;
  for (int i = 0; i < blocks; ++i) {
    if (::read(done[0], &c, 1) != 1) break;
    // No leave is given after the last block. With 5 blocks the parent answers four times, so the
    // child is waiting in its read, with no write under way, when it is killed.
    if (i + 1 < blocks && ::write(next[1], "n", 1) != 1) break;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  for (int fd : {done[0], done[1], next[0], next[1]}) ::close(fd);
  return path;
}

TEST_F(AudioFileTest, AKilledRecordingLeavesAValidFile) {
  const QString wav = killedMidRecording(tempPath("killed.wav"), false, 5);
  expectWavSizesTrue(wav);
  // Five blocks of 11025 frames are 55125 frames, exactly 1.25 s at 44100 Hz, so an exact
  // comparison holds.
  EXPECT_EQ(readWav(wav).seconds(), 1.25);

  // A plain return instead of a skip, since the WAV half has already been checked and should
  // count.
  if (!haveTool("ffprobe")) return;
  const QString mp3 = killedMidRecording(tempPath("killed.mp3"), true, 5);
  QString errors;
  runTool({"ffmpeg", "-v", "error", "-i", mp3, "-f", "null", "-"}, &errors);
  EXPECT_TRUE(errors.trimmed().isEmpty()) << errors.toStdString();
  // 1.25 s went in, but the kill leaves the encoder no chance to flush what it still holds, so a
  // shorter result is accepted.
  EXPECT_GE(decodeWithFfmpeg(mp3).seconds(), 1.0);
}

// A writer in a child process whose files may not grow past `limit` bytes (as a full disk):
// exit 0 when writing failed with DiskFull, failed again at once, and Close still finished.
int writeUntilFull(const QString& path, bool mp3, rlim_t limit) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit is set in the child alone and lasts until it exits. With SIGXFSZ ignored, a write
    // past it returns an error instead of ending the process.
    const rlimit lim{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    audio::AudioFile f;
    mp3 ? f.SetMp3Format(44100, 128, 2) : f.SetWavFormat(44100, 2, 16);
    if (f.Create(path, 0) != 0) ::_exit(10);
    const std::vector<int16_t> block = pcm16(sine(440, 0.3, 44100, 2, 0.5));
    int rc = 0;
    // A WAV block is 52920 bytes, so a limit of 200000 is met in the fourth. The count of 1000
    // just keeps the loop finite should no write fail.
    for (int i = 0; i < 1000 && rc == 0; ++i) rc = f.WriteArray(block);
    // The exit codes tell the step that failed: 10 Create, 11 the wrong error or none, 12 a later
    // write accepted, 13 still open after Close.
    if (rc != audio::DiskFull || f.LastError() != audio::DiskFull) ::_exit(11);
    if (f.WriteArray(block) != audio::DiskFull) ::_exit(12);
    f.Close();
    ::_exit(f.IsOpen() ? 13 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1, so a crash cannot pass for the 0 the callers expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(AudioFileTest, AFullDiskKeepsEveryWholeFrameWritten) {
  const QString wav = tempPath("full.wav");
  ASSERT_EQ(writeUntilFull(wav, false, 200000), 0);
  expectWavSizesTrue(wav);
  EXPECT_LE(QFileInfo(wav).size(), 200000);
  // (200000 - 44) / 4 is 49989 with nothing left over, so the file must be filled right up to the
  // limit.
  EXPECT_EQ(readWav(wav).frames(), (200000 - 44) / 4) << "every whole frame that fitted";

  if (!haveTool("ffmpeg")) return;
  const QString mp3 = tempPath("full.mp3");
  ASSERT_EQ(writeUntilFull(mp3, true, 40000), 0);
  QString errors;
  runTool({"ffmpeg", "-v", "error", "-i", mp3, "-f", "null", "-"}, &errors);
  EXPECT_TRUE(errors.trimmed().isEmpty()) << errors.toStdString();
  EXPECT_GE(decodeWithFfmpeg(mp3).seconds(), 2.0);  // 40000 bytes at 128 kbit/s hold 2.5 s
}

TEST_F(AudioFileTest, AWavStopsShortOfItsSizeLimit) {
  audio::WavWriter w;
  const QString path = tempPath("limit.wav");
  ASSERT_TRUE(w.open(path, 8000, 2, 16, true));
  w.setDataLimit(1002);  // room for 250 frames and a half
  std::vector<int16_t> x(600, 1000);
  // The length is in bytes: 600 values are 1200 bytes, over the limit of 1002. The call must
  // report failure and yet keep the frames that fit, which the count of 250 below proves.
  EXPECT_FALSE(w.write(x.data(), x.size() * 2));
  EXPECT_EQ(w.error(), audio::TooLarge);
  EXPECT_FALSE(w.write(x.data(), 4)) << "later writes fail at once";
  w.close();
  expectWavSizesTrue(path);
  EXPECT_EQ(readWav(path).frames(), 250);
}

TEST_F(AudioFileTest, BadCallsGiveCodesAndLoseNothing) {
  // One object goes through all the refusals and then makes a good recording, so a refused call
  // must not leave it unusable.
  audio::AudioFile f;
  EXPECT_EQ(f.Close(), 0) << "harmless when nothing is open";
  EXPECT_EQ(f.WriteArray(std::vector<int16_t>(4)), audio::WriteFailed);
  EXPECT_LT(f.LastError(), 0);
  EXPECT_EQ(f.SetWavFormat(44100, 3, 16), audio::BadArgument);
  EXPECT_EQ(f.SetWavFormat(44100, 2, 24), audio::BadArgument);
  EXPECT_EQ(f.SetMp3Format(96000, 128, 2), audio::BadArgument);
  EXPECT_EQ(f.Create(tempPath("missing") + "/x/y.wav", 0), audio::WriteFailed);
  writeFile(tempPath("plainfile"), "x");
  // Here a plain file stands where the path needs a directory, a different failure from the absent
  // directories above.
  EXPECT_EQ(f.Create(tempPath("plainfile") + "/y.wav", 0), audio::WriteFailed);
  EXPECT_LT(f.LastError(), 0);

  ASSERT_EQ(f.SetWavFormat(44100, 2, 16), 0);
  const QString path = tempPath("ok.wav");
  ASSERT_EQ(f.Create(path, 0), 0);
  EXPECT_EQ(f.Create(tempPath("other.wav"), 0), audio::Busy);
  // Five values are two and a half stereo frames. The block is refused whole: the file ends with 3
  // frames, all from the six values of the next call.
  EXPECT_EQ(f.WriteArray(std::vector<int16_t>(5, 7)), audio::BadArgument) << "not whole frames";
  EXPECT_EQ(f.WriteArray(std::vector<int16_t>(6, 7)), 0);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(readWav(path).frames(), 3);
  {
    // Close is not called here; leaving the scope has to finish the file. 801 mono 8-bit samples
    // make an odd data size.
    audio::AudioFile released;
    released.SetWavFormat(8000, 1, 8);
    ASSERT_EQ(released.Create(tempPath("released.wav"), 0), 0);
    released.WriteArray(std::vector<int16_t>(801, 16384));
  }
  expectWavSizesTrue(tempPath("released.wav"));  // the pad byte of the odd count is in
  EXPECT_EQ(readWav(tempPath("released.wav")).frames(), 801);
}

}  // namespace
