/*
 * Checks the CD drive layer on image discs written by the test, with real drives switched off.
 * useImages names the cue files and rescans the shared CdDrives instance; the test then asks that
 * instance, a TrackReader or a DiscWatcher about them. Drive indices follow the order of the list
 * given to useImages, and track numbers start at 1. Expected lengths and samples come from the
 * CdImage that was written.
 */
#include "CdFixture.h"

#include "components/cd/DiscWatcher.h"
#include "components/cd/TrackReader.h"

#include <QFile>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace cd::test {
namespace {

using suite::test::CdImage;
using suite::test::CdImageTrack;

// SetUp already ran useImages with an empty list, so drive 0 does not exist; that has to give an
// error code and not 0, the count of a disc without audio.
TEST_F(CdFixture, NoImagesAndNoHardwareGiveNoDrive) {
  EXPECT_EQ(drives().count(), 0);
  EXPECT_EQ(drives().trackCount(0), InvalidTrack);
}

TEST_F(CdFixture, ImagesBecomeDrivesWithLettersNamesTracksAndCdText) {
  CdImage a = makeDisc("first"), b = makeDisc("second", 3);
  useImages({a.cue, b.cue});
  ASSERT_EQ(drives().count(), 2);
  EXPECT_EQ(drives().name(0), "Image first.cue");
  EXPECT_EQ(drives().letter(0), QChar('D'));
  EXPECT_EQ(drives().letter(1), QChar('E'));
  EXPECT_EQ(drives().trackCount(0), 10);
  EXPECT_EQ(drives().trackCount(1), 3);
  Toc toc;
  ASSERT_EQ(drives().readToc(0, toc), Ok);
  EXPECT_EQ(toc.albumTitle, "Test Album");
  EXPECT_EQ(toc.albumPerformer, "Test Artist");
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(toc.audio[i].sectors, a.sectors(size_t(i)));
    EXPECT_EQ(toc.audio[i].title, QString("Title %1").arg(i + 1));
    EXPECT_EQ(toc.audio[i].performer, QString("Performer %1").arg(i + 1));
  }
  // Track numbers start at 1 and CdImage indices at 0, so track 2 is compared with sectors(1); a
  // CD plays 75 sectors a second. A track past the last one has length 0.
  EXPECT_DOUBLE_EQ(drives().trackSeconds(0, 2), a.sectors(1) / 75.0);
  EXPECT_EQ(drives().trackSeconds(0, 11), 0);
  // Positions include the 150 sectors (two seconds) before the first track, so the lead-out is 150
  // plus the length of all ten tracks.
  EXPECT_EQ(toc.trackStartsLba.first(), 150);
  EXPECT_EQ(toc.leadOutLba, 150 + [&] { int s = 0; for (size_t i = 0; i < 10; ++i) s += a.sectors(i); return s; }());
}

TEST_F(CdFixture, DataTracksAreLeftOutOfTheAudioNumbering) {
  CdImage image;
  image.tracks = suite::test::cdTestTracks(3);
  // With the data track in front, the disc has four tracks but three audio ones: audio track 1 is
  // track 2 of the disc, hence discNumber 2 next to the first audio title below.
  image.tracks.insert(image.tracks.begin(), suite::test::cdTrack(1.0, 0, "data"));
  image.tracks.front().data = true;
  ASSERT_TRUE(suite::test::writeCdImage(tempPath("img"), "mixed", image));
  CdImage dataOnly;
  dataOnly.tracks = {suite::test::cdTrack(1.0, 0)};
  dataOnly.tracks[0].data = true;
  ASSERT_TRUE(suite::test::writeCdImage(tempPath("img"), "dataonly", dataOnly));
  useImages({image.cue, dataOnly.cue});

  Toc toc;
  ASSERT_EQ(drives().readToc(0, toc), Ok);
  ASSERT_EQ(toc.audio.size(), 3);
  EXPECT_EQ(toc.audio[0].title, "Title 1");
  EXPECT_EQ(toc.audio[0].discNumber, 2);
  EXPECT_EQ(toc.trackStartsLba.size(), 4);  // the data track still counts for identification
  EXPECT_EQ(drives().trackCount(1), 0);
  int error = 0;
  EXPECT_FALSE(TrackReader::open(1, 1, &error));
  EXPECT_EQ(error, NoAudioTrack);
}

TEST_F(CdFixture, MissingOrTruncatedBinAndTheTestHookGiveNotReady) {
  CdImage missing = makeDisc("missing"), truncated = makeDisc("truncated", 4), fine = makeDisc("fine", 2);
  QFile::remove(missing.bin);
  QFile(truncated.bin).resize(2352 * 10);  // inside the first track
  // Broken images keep their place in the list, so the intact one stays drive 2.
  useImages({missing.cue, truncated.cue, fine.cue});
  ASSERT_EQ(drives().count(), 3);
  EXPECT_EQ(drives().name(0), "Image missing.cue");
  EXPECT_EQ(drives().trackCount(0), NotReady);
  EXPECT_EQ(drives().trackCount(1), NotReady);
  EXPECT_EQ(drives().trackCount(2), 2);
  drives().forceResult(2, NotReady);
  EXPECT_EQ(drives().trackCount(2), NotReady);
  drives().forceResult(2, Ok);
  EXPECT_EQ(drives().trackCount(2), 2);
}

TEST_F(CdFixture, ImageDoorTakesTheDiscOutAndTheWatcherReportsIt) {
  CdImage image = makeDisc();
  useImages({image.cue});
  DiscWatcher watcher;
  std::vector<std::pair<int, int>> seen;
  QObject::connect(&watcher, &DiscWatcher::stateChanged, [&](int d, int s) { seen.push_back({d, s}); });
  // Runs the event loop until the watcher has reported `count` changes (bounded).
  auto waitFor = [&](size_t count) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Made after the connection that fills seen, and Qt calls slots in connection order, so seen
    // already holds the new change when this one counts it.
    QObject::connect(&watcher, &DiscWatcher::stateChanged, &loop, [&] { if (seen.size() >= count) loop.quit(); });
    guard.start(5000);
    // A change that came before this call sends no further signal, so the loop may start only
    // while the count is short.
    if (seen.size() < count) loop.exec();
    return seen.size() >= count;
  };
  ASSERT_TRUE(waitFor(1));
  EXPECT_EQ(seen[0], std::make_pair(0, 1));

  EXPECT_EQ(drives().door(0, 0), Ok);
  EXPECT_EQ(drives().trackCount(0), 0);
  watcher.poke();
  ASSERT_TRUE(waitFor(2));
  EXPECT_EQ(seen[1], std::make_pair(0, 0));

  EXPECT_EQ(drives().door(0, 1), Ok);
  EXPECT_EQ(drives().trackCount(0), 10);
  watcher.poke();
  ASSERT_TRUE(waitFor(3));
  EXPECT_EQ(seen[2], std::make_pair(0, 1));
}

TEST_F(CdFixture, ReaderGivesTheTrackPcmOneReaderPerDrive) {
  CdImage image = makeDisc();
  useImages({image.cue});
  int error = 1;
  auto reader = TrackReader::open(0, 4, &error);
  ASSERT_TRUE(reader);
  EXPECT_EQ(error, Ok);
  EXPECT_EQ(reader->frames(), int64_t(image.tracks[3].pcm.size() / 2));

  auto second = TrackReader::open(0, 1, &error);
  EXPECT_FALSE(second);
  EXPECT_EQ(error, DriveBusy);

  std::vector<int16_t> got(image.tracks[3].pcm.size() + 100);
  int64_t total = 0;
  for (int64_t n; (n = reader->read(got.data() + total * 2, 1000)) > 0;) total += n;
  got.resize(size_t(total) * 2);
  EXPECT_EQ(got, image.tracks[3].pcm);

  // Back to a frame inside a sector, and past the end.
  const int64_t at = 588 * 3 + 100;
  // A sector holds 588 frames, so frame 1864 lies 100 frames into the fourth one, and the 1000
  // frames read from it run on into the fifth.
  reader->seek(at);
  std::vector<int16_t> again(1000 * 2);
  ASSERT_EQ(reader->read(again.data(), 1000), 1000);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), image.tracks[3].pcm.begin() + at * 2));
  reader->seek(reader->frames() + 5);
  EXPECT_EQ(reader->read(again.data(), 1000), 0);
  // Letting the reader go frees the drive; while it lives, open answers DriveBusy.
  reader.reset();
  EXPECT_TRUE(TrackReader::open(0, 10, &error));

  for (int bad : {0, 11}) {
    EXPECT_FALSE(TrackReader::open(0, bad, &error));
    EXPECT_EQ(error, InvalidTrack);
  }
  drives().forceResult(0, DriveBusy);
  EXPECT_FALSE(TrackReader::open(0, 1, &error));
  EXPECT_EQ(error, DriveBusy);
}

TEST_F(CdFixture, TakingTheDiscOutFailsARunningRead) {
  CdImage image = makeDisc();
  useImages({image.cue});
  int error = 0;
  auto reader = TrackReader::open(0, 1, &error);
  ASSERT_TRUE(reader);
  std::vector<int16_t> buf(588 * 2 * 30);
  EXPECT_GT(reader->read(buf.data(), 588 * 30), 0);
  drives().door(0, 0);
  drives().door(0, 1);  // even with the disc back, it may be another one
  int64_t n = 0;
  // Some reads may still succeed after the door moved; what counts is that they end in ReadFailed
  // and not in 0, the answer at the end of a track.
  while ((n = reader->read(buf.data(), 588 * 30)) > 0) {}
  EXPECT_EQ(n, ReadFailed);
}

}  // namespace
}  // namespace cd::test
