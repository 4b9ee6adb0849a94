// Ripping image tracks through the recorder's CD members; files checked with sox and ffprobe.
#include "components/cd/CdDrives.h"
#include "components/recorder/ActiveSoundRecorderCd.h"
#include "testsupport/CdImage.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

namespace recorder::test {
namespace {

using suite::test::CdImage;
using suite::test::runTool;

// Rips tracks from a disc image, not from hardware, and compares the written files, the result
// codes and the order of events with what the image holds. SetUp() publishes the image through the
// environment and gathers the start, progress and done signals in one ordered list. rip() clears
// that list, starts a track and pumps the event loop through waitDone() until the result is in.
// Tests that act in the middle of a rip call the recorder directly and then waitDone() themselves.
class CdRipTest : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    qputenv("SUITE_CD_HARDWARE", "0");
    image.tracks = suite::test::cdTestTracks(4);
    image.tracks.push_back(suite::test::cdTrack(60.0, 0, "Long noise"));  // track 5: long enough to stop mid-way
    ASSERT_TRUE(suite::test::writeCdImage(tempPath("images"), "disc", image));
    qputenv("SUITE_CD_IMAGES", image.cue.toUtf8());
    ASSERT_EQ(rec.CdDriveCount(), 1);
    QObject::connect(&rec, &ActiveSoundRecorderCd::CdRipStart, [this](short, short) { events << "start"; });
    QObject::connect(&rec, &ActiveSoundRecorderCd::CdRipProgress,
                     [this](short, short, short p) { events << QString::number(p); });
    QObject::connect(&rec, &ActiveSoundRecorderCd::CdRipDone, [this](short, short, int r) {
      events << "done";
      result = r;
    });
  }
  void TearDown() override {
    qunsetenv("SUITE_CD_IMAGES");
    // The drive list is a shared instance that outlives the test, so it is read again after the
    // variable is gone; otherwise the next test could still find this disc.
    cd::CdDrives::instance().rescan();
    SuiteTest::TearDown();
  }
  // Runs the event loop until the rip reports done (bounded).
  int waitDone() {
    QEventLoop loop;
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    // Queued, so the loop quits only after the fixture's own handler, which is called directly,
    // has stored the result.
    auto c = QObject::connect(&rec, &ActiveSoundRecorderCd::CdRipDone, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // A rip that is already done would send no second signal, and the loop would then sit out the
    // whole 120 seconds.
    if (!events.contains("done")) loop.exec();
    QObject::disconnect(c);
    return result;
  }
  // Returns either the code of a refused start or the result carried by the done event. A refused
  // start is not waited for, because no done event follows it. A result of 99 means that the wait
  // ran out.
  int rip(int track, const QString& path) {
    events.clear();
    result = 99;
    if (int rc = rec.CdRipTrack(0, int16_t(track), path)) return rc;
    EXPECT_TRUE(events.isEmpty()) << "events must follow the call";
    return waitDone();
  }
  static QJsonObject probe(const QString& path) {
    QString out;
    runTool({"ffprobe", "-v", "error", "-show_format", "-show_streams", "-of", "json", path}, &out);
    return QJsonDocument::fromJson(out.toUtf8()).object();
  }
  static int channelsOf(const QString& path) {
    return probe(path)["streams"].toArray()[0].toObject()["channels"].toInt();
  }
  // Hidden files are listed too, so a leftover temporary file with a dotted name would show.
  static QStringList folderEntries(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  CdImage image;
  ActiveSoundRecorderCd rec;
  QStringList events;
  int result = 99;
};

TEST_F(CdRipTest, WavRipEqualsTheTrackSampleForSample) {
  const QString out = tempPath("out/Track3.wav");
  ASSERT_EQ(rip(3, out), ActiveSoundRecorderCd::RipWritten);
  QString soxi;
  ASSERT_EQ(runTool({"soxi", out}, &soxi), 0);
  EXPECT_TRUE(soxi.contains("Sample Rate    : 44100")) << soxi.toStdString();
  EXPECT_TRUE(soxi.contains("Channels       : 2"));
  EXPECT_TRUE(soxi.contains("Precision      : 16-bit"));
  QString samples;
  runTool({"soxi", "-s", out}, &samples);
  // A CD sector holds 2352 bytes, which is 588 stereo frames of 4 bytes. At 75 sectors a second, a
  // 60 second track has 4500 sectors and 2646000 frames. Index 2 is track 3, as the image counts
  // from 0 and the recorder from 1.
  EXPECT_EQ(samples.trimmed().toLongLong(), int64_t(image.sectors(2)) * 588);
  const QString raw = tempPath("out/raw.pcm");
  ASSERT_EQ(runTool({"sox", out, "-t", "raw", "-e", "signed", "-b", "16", "-L", raw}), 0);
  const QByteArray want(reinterpret_cast<const char*>(image.tracks[2].pcm.data()), qsizetype(image.tracks[2].pcm.size() * 2));
  EXPECT_TRUE(suite::test::fileBytes(raw) == want);
  // Progress rises, 100 comes once, right before done.
  ASSERT_GE(events.size(), 3);
  EXPECT_EQ(events.first(), "start");
  EXPECT_EQ(events.mid(events.size() - 2), (QStringList{"100", "done"}));
  // Starting at -1 lets 0 be the first percentage. For start, 0, 50, 100, done the slice below is
  // 0, 50, 100: it drops both ends but keeps the final 100.
  int last = -1;
  for (const QString& e : events.mid(1, events.size() - 2)) {
    EXPECT_GT(e.toInt(), last);
    last = e.toInt();
  }
}

TEST_F(CdRipTest, Mp3PresetsRiseInBitRateAndTheResampleFormatIsForOneRip) {
  rec.setCdRipFormat(ActiveSoundRecorderCd::RipMp3);
  // Starting at 0 also makes a missing bit rate fail, since that converts to 0 and is not greater.
  int previous = 0;
  for (int preset = 0; preset <= 3; ++preset) {
    rec.setMP3Preset(int16_t(preset));
    const QString out = tempPath(QString("mp3/p%1.mp3").arg(preset));
    ASSERT_EQ(rip(2, out), ActiveSoundRecorderCd::RipWritten);  // track 2 is noise
    const QJsonObject p = probe(out);
    EXPECT_EQ(p["streams"].toArray()[0].toObject()["codec_name"].toString(), "mp3");
    const int rate = p["format"].toObject()["bit_rate"].toString().toInt();
    EXPECT_GT(rate, previous) << "preset " << preset;
    previous = rate;
  }
  EXPECT_GT(previous, 300000);  // Insane: 320 kbit/s

  // The mono setting must be used up by the first rip; the second takes the same track without
  // another call and has to come out in stereo.
  ASSERT_EQ(rec.SetCdRipResampleFormat(44100, 1, 16), 0);
  ASSERT_EQ(rip(1, tempPath("mp3/mono.mp3")), 1);
  EXPECT_EQ(channelsOf(tempPath("mp3/mono.mp3")), 1);
  ASSERT_EQ(rip(1, tempPath("mp3/stereo.mp3")), 1);
  EXPECT_EQ(channelsOf(tempPath("mp3/stereo.mp3")), 2);
}

TEST_F(CdRipTest, CancelAndFailuresLeaveNoPartialFileAndKeepAnExistingTarget) {
  const QString dir = tempPath("dest");
  const QString target = dir + "/Track5.wav";
  suite::test::writeFile(target, "old contents");

  ASSERT_EQ(rec.CdRipTrack(0, 5, target), 0);
  // The event loop has not run since the start, so the cancel comes before any event has been
  // delivered. The outcome still arrives as a done event.
  rec.CdRipCancel();
  EXPECT_EQ(waitDone(), ActiveSoundRecorderCd::RipCancelled);
  EXPECT_FALSE(events.contains("100"));
  EXPECT_EQ(suite::test::fileBytes(target), "old contents");
  EXPECT_EQ(folderEntries(dir), QStringList{"Track5.wav"});

  // Without this, the done event of the cancelled rip would still be in the list and waitDone()
  // would return at once with the old result.
  events.clear();
  ASSERT_EQ(rec.CdRipTrack(0, 5, target), 0);
  cd::CdDrives::instance().door(0, 0);  // the disc goes during the rip
  EXPECT_EQ(waitDone(), ActiveSoundRecorderCd::ErrCdDriveNotReady);
  EXPECT_EQ(folderEntries(dir), QStringList{"Track5.wav"});
  EXPECT_EQ(rec.CdTrackCount(0), 0);
  cd::CdDrives::instance().door(0, 1);
  EXPECT_EQ(rec.CdTrackCount(0), 5);

  const QString locked = suite::test::unwritableFolder(tempPath("locked"));
  EXPECT_EQ(rip(1, locked + "/Track1.wav"), ActiveSoundRecorderCd::ErrCannotCreateFile);
  EXPECT_FALSE(QFile::exists(locked + "/Track1.wav"));
  suite::test::restoreWritable(locked);
  EXPECT_EQ(rip(1, tempPath("missing-folder") + "/x/Track1.wav"), ActiveSoundRecorderCd::ErrCannotCreateFile);
}

TEST_F(CdRipTest, RefusedStartsGiveACodeAndNoEvent) {
  // Valid numbers are 1 to 5 here, so this tries zero, one past the end and a negative number.
  for (int track : {0, 6, -1}) EXPECT_EQ(rec.CdRipTrack(0, int16_t(track), tempPath("x.wav")), ActiveSoundRecorderCd::ErrInvalidCdTrack);
  EXPECT_EQ(rec.CdRipTrack(1, 1, tempPath("x.wav")), ActiveSoundRecorderCd::ErrInvalidCdTrack);
  EXPECT_EQ(rec.CdRipTrack(0, 1, ""), ActiveSoundRecorderCd::ErrBadArgument);
  EXPECT_EQ(rec.SetCdRipResampleFormat(44100, 3, 16), ActiveSoundRecorderCd::ErrBadArgument);
  // The forced result stays until it is set back to Ok below; the rips after it need a free drive.
  cd::CdDrives::instance().forceResult(0, cd::DriveBusy);
  EXPECT_EQ(rec.CdRipTrack(0, 1, tempPath("x.wav")), ActiveSoundRecorderCd::ErrCdDriveBusy);
  cd::CdDrives::instance().forceResult(0, cd::Ok);

  ASSERT_EQ(rec.CdRipTrack(0, 5, tempPath("a.wav")), 0);
  EXPECT_EQ(rec.CdRipTrack(0, 1, tempPath("b.wav")), ActiveSoundRecorderCd::ErrCdDriveBusy);
  rec.CdRipCancel();
  waitDone();
  // One more pass delivers events still queued, so that a stray second done would be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(events.count("done"), 1);
}

TEST_F(CdRipTest, NonAsciiDestinationAndTheControlGoingAwayMidRip) {
  const QString out = tempPath("Zażółć スポーク/Track1.wav");
  ASSERT_EQ(rip(1, out), 1);
  EXPECT_TRUE(QFile::exists(out));

  const QString dir = tempPath("gone");
  {
    ActiveSoundRecorderCd other;
    // The rip is still running when the block ends, so the destructor has to end it and leave
    // neither a partial nor a finished file.
    ASSERT_EQ(other.CdRipTrack(0, 5, dir + "/Track5.wav"), 0);
  }
  EXPECT_TRUE(folderEntries(dir).isEmpty());
}

}  // namespace
}  // namespace recorder::test
