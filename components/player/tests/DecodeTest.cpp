// Decoding to WAV in the background and the tempo report, checked with ffprobe as the reader.
#include "components/player/tests/PlayerFixture.h"

#include "components/player/DecodeToWav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>

namespace player::test {
namespace {

struct Probe {
  QString codec;
  int rate = 0, channels = 0;
  double seconds = 0;
};

// Reads the first stream's properties from ffprobe's JSON, where the sample rate and duration are
// strings but the channel count is a number, hence the different conversions. Output that can't be
// parsed gives an empty codec and zeros, which then fail the comparisons.
Probe probe(const QString& path) {
  QString out;
  runTool({"ffprobe", "-v", "error", "-show_streams", "-of", "json", path}, &out);
  const QJsonObject s = QJsonDocument::fromJson(out.toUtf8()).object()["streams"].toArray().first().toObject();
  return {s["codec_name"].toString(), s["sample_rate"].toString().toInt(), s["channels"].toInt(),
          s["duration"].toString().toDouble()};
}

// Collects what the background decodes report through the control's signals. A test starts a
// decode, waits until finished() and then looks at which of the two lists was filled.
class DecodeTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Skipping also leaves SetUp here, so the signals are not connected.
    if (!haveTool("ffmpeg") || !haveTool("ffprobe")) GTEST_SKIP() << "ffmpeg/ffprobe missing";
    amp();
    QObject::connect(amp_.get(), &Amp3dj::DecodeDone, [this](short, const QString& p) { decoded_ << p; });
    QObject::connect(amp_.get(), &Amp3dj::DecodeFailed, [this](short, int code) { failures_ << code; });
  }
  // A failure ends the wait as well, so the checks after it show the wrong outcome at once instead
  // of after a timeout.
  bool finished() { return !decoded_.isEmpty() || !failures_.isEmpty(); }
  QStringList decoded_;
  QList<int> failures_;
};

// The WAV keeps the source's own rate and channel count: the MP3 is made as 22050 Hz mono and is
// expected back as such. From 0 to -1 takes in the whole sound.
TEST_F(DecodeTest, CompressedAndAiffSourcesBecome16BitWavs) {
  struct Case { const char* file; QStringList args; int rate, channels; };
  const Sound s = stereoTones(440, 660, 2.0, 44100, 0.4);
  for (const Case& c : {Case{"in.m4a", {"-c:a", "aac", "-b:a", "128k"}, 44100, 2},
                        Case{"in.wma", {"-c:a", "wmav2", "-b:a", "128k"}, 44100, 2},
                        Case{"in.aif", {}, 44100, 2},
                        Case{"in.mp3", {"-ar", "22050", "-ac", "1", "-b:a", "64k"}, 22050, 1}}) {
    SCOPED_TRACE(c.file);
    const QString src = tempPath(c.file);
    ASSERT_TRUE(encodeWithFfmpeg(s, src, c.args));
    ASSERT_EQ(amp().LoadSound(0, src), 0);
    // With the previous case's entry still in the list, finished() would be true before this
    // decode had ended.
    decoded_.clear();
    // The four sources share the base name "in", so they all decode to in.wav and each later case
    // also replaces an existing target.
    const QString target = QDir(driveC()).filePath(QFileInfo(c.file).completeBaseName() + ".wav");
    ASSERT_EQ(amp().DecodeToWav(0, target, 0, -1), 0);
    ASSERT_TRUE(waitFor([&] { return finished(); }));
    ASSERT_EQ(decoded_, QStringList{target});
    const Probe p = probe(target);
    EXPECT_EQ(p.codec, "pcm_s16le");
    EXPECT_EQ(p.rate, c.rate);
    EXPECT_EQ(p.channels, c.channels);
    EXPECT_NEAR(p.seconds, 2.0, 0.1);  // codec padding at most
    // No temporary or hidden file may stay beside the finished WAV.
    EXPECT_TRUE(QDir(driveC()).entryList({"*.tmp", ".*"}, QDir::Files | QDir::Hidden).isEmpty());
  }
}

// Source and target are one path here. A decode that emptied its target on opening would lose the
// sound it still had to read, so the samples are compared one for one.
TEST_F(DecodeTest, DecodingOntoTheSourceReplacesItWhole) {
  const QString src = fixture(sine(440, 1.0, 44100, 1, 0.5), "same.wav");
  const Sound before = readWav(src);
  ASSERT_EQ(amp().LoadSound(0, src), 0);
  ASSERT_EQ(amp().DecodeToWav(0, src, 0, -1), 0);
  ASSERT_TRUE(waitFor([&] { return finished(); }));
  EXPECT_EQ(decoded_, QStringList{src});
  const Sound after = readWav(src);
  EXPECT_EQ(after.samples, before.samples);
}

TEST_F(DecodeTest, UnwritableFolderIsReportedAndLeavesNothing) {
  const QString dir = tempPath("locked");
  QDir().mkpath(dir);
  QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
  // Permission bits do not hold root back, so the locked folder can't cause the failure there.
  if (QFileInfo(dir).isWritable() || geteuid() == 0) {
    // root writes anywhere: a folder that does not exist stands in.
    ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 0.5))), 0);
    ASSERT_EQ(amp().DecodeToWav(0, tempPath("none") + "/missing/out.wav", 0, -1), 0);
  } else {
    ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 0.5))), 0);
    ASSERT_EQ(amp().DecodeToWav(0, dir + "/out.wav", 0, -1), 0);
  }
  // DecodeToWav has already returned 0 for the request; that the file can't be created comes
  // later, through DecodeFailed.
  ASSERT_TRUE(waitFor([&] { return finished(); }));
  EXPECT_TRUE(decoded_.isEmpty());
  EXPECT_EQ(failures_, QList<int>{ErrCannotCreateFile});
  EXPECT_TRUE(QDir(dir).entryList(QDir::Files | QDir::Hidden).isEmpty());
  QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DecodeTest, CancelledDecodeLeavesNoFile) {
  const QString src = fixture(sine(440, 30.0), "long.wav");
  const QString target = tempPath("out/long.wav");
  // Set before the call, so the outcome does not depend on how far a running decode has got.
  std::atomic<bool> cancel{true};
  EXPECT_EQ(decodeToWav(src, target, 0, -1, cancel), ErrUnknown);
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_TRUE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  // The calls below share the flag and would be cancelled too if it stayed set.
  cancel = false;
  EXPECT_EQ(decodeToWav(tempPath("nothing.wav"), target, 0, -1, cancel), ErrInvalidFile);
  // A part of the sound: From..To in milliseconds.
  EXPECT_EQ(decodeToWav(src, target, 1000, 3500, cancel), 0);
  // 3500 - 1000 = 2500 ms, to within one millisecond.
  EXPECT_NEAR(readWav(target).seconds(), 2.5, 0.001);
}

TEST_F(DecodeTest, ANewLoadCancelsTheDecodeInFlight) {
  // Two minutes of stereo give the decode enough work to be still running when the next load
  // arrives.
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 120.0, 44100, 2), "big.wav")), 0);
  ASSERT_EQ(amp().DecodeToWav(0, tempPath("big-out.wav"), 0, -1), 0);
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 0.5), "small.wav")), 0);
  // Delivers what is already queued, for 200 ms at most, so that a report from the dropped decode
  // would show up in the lists.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
  // The cancelled decode reports neither success nor failure.
  EXPECT_FALSE(finished());
  EXPECT_FALSE(QFile::exists(tempPath("big-out.wav")));
}

TEST_F(DecodeTest, TempoOfAClickTrackIsReportedAfterLoadAndNoneForSoundsWithoutABeat) {
  // -1 stands for "no report yet", since 0 is a real answer: no tempo found. Only reports for
  // player 1 are taken.
  float bpm = -1;
  QObject::connect(amp_.get(), &Amp3dj::BpmAvailable, [&](short p, float b) { if (p == 1) bpm = b; });
  ASSERT_EQ(amp().LoadSound(1, fixture(clickTrack(120, 20.0), "clicks.wav")), 0);
  ASSERT_TRUE(waitFor([&] { return bpm >= 0; }));
  // The margin also rules out half or double the tempo, 60 or 240.
  EXPECT_NEAR(bpm, 120, 2);
  // Sounds without a beat: no tempo (0), however steady or busy they are.
  Sound noise = silence(20.0);
  uint32_t seed = 1;
  // A fixed seed gives the same noise on every run. The product wraps at 32 bits; its upper 24
  // bits, divided by 2^24, give 0 up to but not including 1, then shifted to -0.5..0.5. The first
  // value is 3967065 / 16777216 - 0.5, about -0.264.
  for (float& v : noise.samples) v = float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) - 0.5f;
  const std::pair<Sound, const char*> beatless[] = {
      {silence(5.0), "quiet.wav"}, {sine(440, 20.0), "tone.wav"}, {sine(1000, 20.0, 44100, 2), "tone2.wav"},
      {noise, "noise.wav"}};
  for (const auto& [sound, name] : beatless) {
    bpm = -1;
    ASSERT_EQ(amp().LoadSound(1, fixture(sound, name)), 0);
    // Waits for a report of whatever value, so a wrongly found tempo fails the check below under
    // the sound's name.
    ASSERT_TRUE(waitFor([&] { return bpm != -1; }));
    EXPECT_EQ(bpm, 0) << name;
  }
  // A click track at another tempo still reads it.
  bpm = -1;
  ASSERT_EQ(amp().LoadSound(1, fixture(clickTrack(95, 20.0), "clicks95.wav")), 0);
  ASSERT_TRUE(waitFor([&] { return bpm >= 0; }));
  EXPECT_NEAR(bpm, 95, 2);
}

}  // namespace
}  // namespace player::test
