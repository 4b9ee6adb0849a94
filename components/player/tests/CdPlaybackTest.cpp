// CD tracks in the player control: drives and tracks of two image drives, a track played sample
// for sample, seeking inside a sector, the drive held by one reader at a time, disc-change
// reports, and a track whose disc goes away while it plays.
#include "components/player/tests/PlayerFixture.h"

#include "components/cd/CdDrives.h"
#include "components/cd/TrackReader.h"
#include "testsupport/CdImage.h"

#include <QFile>
#include <utility>

namespace player::test {
namespace {

using suite::test::CdImage;
using suite::test::cdTrack;

class CdPlaybackTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    qputenv("SUITE_CD_HARDWARE", "0");
    qputenv("SUITE_CD_IMAGES", "");
    cd::CdDrives::instance().rescan();
  }
  void TearDown() override {
    PlayerTest::TearDown();
    qunsetenv("SUITE_CD_IMAGES");
    cd::CdDrives::instance().rescan();
  }
  CdImage disc(const QString& name, std::vector<suite::test::CdImageTrack> tracks) {
    CdImage image;
    image.tracks = std::move(tracks);
    EXPECT_TRUE(suite::test::writeCdImage(tempPath("images"), name, image));
    return image;
  }
  // Drive D: four tracks (1.0, 1.6, 1.4 and 0.5 s; the third without CD-Text); drive E: three.
  void makeDiscs() {
    d = disc("d", {cdTrack(1.0, 440, "Opening"), cdTrack(1.6, 0, "Noise"), cdTrack(1.4, 660), cdTrack(0.5, 220, "Last")});
    e = disc("e", suite::test::cdTestTracks(3));
  }
  void useDrives() {
    qputenv("SUITE_CD_IMAGES", (d.cue + ";" + e.cue).toUtf8());
    ASSERT_EQ(amp().CdGetDriveCount(), 2);
  }
  void twoDrives() {
    makeDiscs();
    useDrives();
  }
  static std::vector<float> asFloat(const std::vector<int16_t>& pcm, size_t from = 0) {
    std::vector<float> out;
    for (size_t i = from; i < pcm.size(); ++i) out.push_back(float(pcm[i]) / 32768.0f);
    return out;
  }
  // The disc-change reports so far, as "drive:state".
  QStringList states;
  void watchStates() {
    QObject::connect(&amp(), &Amp3dj::CdDriveStateChanged,
                     [this](short drive, int state) { states << QStringLiteral("%1:%2").arg(drive).arg(state); });
  }
  CdImage d, e;
};

TEST_F(CdPlaybackTest, DrivesTracksLengthsAndNames) {
  EXPECT_EQ(amp().CdGetDriveCount(), 0);
  twoDrives();
  EXPECT_EQ(amp().CdGetDriveLetter(0) + ":\\> " + amp().CdGetDriveName(0), "D:\\> Image d.cue");
  EXPECT_EQ(amp().CdGetDriveLetter(1) + ":\\> " + amp().CdGetDriveName(1), "E:\\> Image e.cue");
  EXPECT_EQ(amp().CdGetDriveLetter(2), "");
  EXPECT_EQ(amp().CdGetTrackCount(0), 4);
  EXPECT_EQ(amp().CdGetTrackCount(1), 3);
  // Whole seconds, rounded: 1.0, 1.6, 1.4 and 0.493 s (0.5 s is 37 whole sectors).
  EXPECT_EQ((std::vector<int>{amp().CdGetTrackLength(0, 1), amp().CdGetTrackLength(0, 2), amp().CdGetTrackLength(0, 3),
                              amp().CdGetTrackLength(0, 4), amp().CdGetTrackLength(0, 5)}),
            (std::vector<int>{1, 2, 1, 0, 0}));
  EXPECT_EQ((QStringList{amp().CdGetTrackName(0, 1), amp().CdGetTrackName(0, 3), amp().CdGetTrackName(0, 5)}),
            (QStringList{"Opening", "Track 03", ""}));

  cd::CdDrives::instance().forceResult(1, cd::NotReady);
  EXPECT_EQ(amp().CdGetTrackCount(1), ErrCdDriveNotReady);
  EXPECT_EQ(amp().CdLoadTrack(0, 1, 1), ErrCdDriveNotReady);
  EXPECT_EQ(amp().GetLastErrorCode(), ErrCdDriveNotReady);
  EXPECT_EQ(amp().CdLoadTrack(0, 0, 5), ErrInvalidCdTrack);
  EXPECT_EQ(amp().CdLoadTrack(0, 7, 1), ErrInvalidCdTrack);
  EXPECT_EQ(amp().CdLoadTrack(2, 0, 1), ErrInvalidPlayer);
  EXPECT_EQ(amp().GetPlayerStatus(0), 0);
}

TEST_F(CdPlaybackTest, DataTracksAreLeftOutAndADataDiscHasNoAudio) {
  auto tracks = suite::test::cdTestTracks(3);
  tracks.insert(tracks.begin(), cdTrack(1.0, 0));
  tracks.front().data = true;
  const CdImage mixed = disc("mixed", tracks);
  auto dataOnly = std::vector{cdTrack(1.0, 0)};
  dataOnly[0].data = true;
  const CdImage data = disc("data", dataOnly);
  qputenv("SUITE_CD_IMAGES", (mixed.cue + ";" + data.cue).toUtf8());
  ASSERT_EQ(amp().CdGetDriveCount(), 2);
  EXPECT_EQ(amp().CdGetTrackCount(0), 3);
  EXPECT_EQ(amp().CdGetTrackName(0, 1), "Title 1");
  EXPECT_EQ(amp().CdGetTrackCount(1), 0);
  EXPECT_EQ(amp().CdLoadTrack(0, 1, 1), ErrNoAudioTrack);
  ASSERT_EQ(amp().CdLoadTrack(0, 0, 3), 0);  // the last audio track, the fourth on the disc
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(2500);
  const std::vector<float> want = asFloat(mixed.tracks[3].pcm);
  const Sound s = heard();
  EXPECT_EQ(std::vector<float>(s.samples.begin(), s.samples.begin() + std::ptrdiff_t(want.size())), want);
}

TEST_F(CdPlaybackTest, ATrackPlaysSampleForSampleLikeAFile) {
  twoDrives();
  ASSERT_EQ(amp().CdLoadTrack(0, 0, 2), 0);
  EXPECT_EQ(amp().GetPlayerStatus(0), 3);
  EXPECT_EQ(amp().GetDuration(0), int(d.tracks[1].pcm.size() / 2 * 1000 / 44100));
  EXPECT_EQ(amp().GetDurationString(0), "00:01");
  ASSERT_EQ(amp().PlaySound(0), 0);
  EXPECT_EQ(takeEvents(), QStringList({"Loaded 0 0", "Duration 0 2", "Playing 0"}));
  advance(800);
  amp().setPositionUnit(Amp3dj::UnitPercent);
  EXPECT_NEAR(amp().GetPosition(0), 50, 1);
  advance(1200);
  EXPECT_EQ(takeEvents(), QStringList({"Done 0"}));
  EXPECT_EQ(amp().GetPlayerStatus(0), 3);
  EXPECT_EQ(amp().GetPosition(0), 100);  // until the next stop, close, load or seek

  // Again from a seek inside a sector: 500 ms is frame 22050, half-way through sector 37.
  amp().setPositionUnit(Amp3dj::UnitMilliseconds);
  ASSERT_EQ(amp().SeekSound(0, 500), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(1500);
  const Sound s = heard();
  const std::vector<float> whole = asFloat(d.tracks[1].pcm), tail = asFloat(d.tracks[1].pcm, 22050 * 2);
  const auto second = s.samples.begin() + 2000 * 44100 / 1000 * 2;  // where the second play began
  ASSERT_GE(s.samples.end() - second, std::ptrdiff_t(tail.size()));
  EXPECT_EQ(std::vector<float>(s.samples.begin(), s.samples.begin() + std::ptrdiff_t(whole.size())), whole);
  EXPECT_EQ(std::vector<float>(second, second + std::ptrdiff_t(tail.size())), tail);
}

TEST_F(CdPlaybackTest, OneReaderPerDriveButAPlayerIsNeverBusyWithItself) {
  twoDrives();
  {
    int error = 0;
    auto rip = cd::TrackReader::open(0, 1, &error);  // a rip reads drive D
    ASSERT_TRUE(rip);
    EXPECT_EQ(amp().CdLoadTrack(0, 0, 2), ErrCdDriveBusy);
    EXPECT_EQ(amp().GetPlayerStatus(0), 0);
    EXPECT_EQ(amp().CdLoadTrack(0, 1, 2), 0);  // the other drive is free
  }
  ASSERT_EQ(amp().CdLoadTrack(0, 0, 1), 0);  // lets go of drive E
  ASSERT_EQ(amp().PlaySound(0), 0);
  advance(200);
  ASSERT_EQ(amp().CdLoadTrack(0, 0, 4), 0);  // its own track of D: let go first
  EXPECT_EQ(amp().CdLoadTrack(1, 0, 2), ErrCdDriveBusy);  // another player
  EXPECT_EQ(amp().CdLoadTrack(1, 1, 3), 0);
  int error = 0;
  EXPECT_FALSE(cd::TrackReader::open(1, 1, &error));
  EXPECT_EQ(error, cd::DriveBusy);
  ASSERT_EQ(amp().CloseSound(1), 0);
  EXPECT_TRUE(cd::TrackReader::open(1, 1, &error));
  ASSERT_EQ(amp().LoadSound(0, fixture(sine(440, 0.2))), 0);  // a file in place of the track frees D
  EXPECT_TRUE(cd::TrackReader::open(0, 1, &error));
}

TEST_F(CdPlaybackTest, DiscChangesAreReportedButNotTheFirstLookNorABusyDrive) {
  makeDiscs();
  QFile::remove(e.bin);  // E holds an unreadable disc: state 0 from the start, not reported
  watchStates();
  useDrives();
  EXPECT_EQ(amp().CdSetDoor(0, 0), 0);
  ASSERT_TRUE(waitFor([&] { return !states.isEmpty(); }));
  EXPECT_EQ(states, QStringList({"0:0"}));
  EXPECT_EQ(amp().CdGetTrackCount(0), 0);
  EXPECT_EQ(amp().CdSetDoor(0, 1), 0);
  ASSERT_TRUE(waitFor([&] { return states.size() >= 2; }));
  EXPECT_EQ(states, QStringList({"0:0", "0:1"}));

  // D busy with a rip, then E's disc comes back: only E is reported.
  cd::CdDrives::instance().forceResult(0, cd::DriveBusy);
  ASSERT_TRUE(suite::test::writeCdImage(tempPath("images"), "e", e));
  EXPECT_EQ(amp().CdSetDoor(1, 1), 0);
  ASSERT_TRUE(waitFor([&] { return states.size() >= 3; }));
  EXPECT_EQ(states, QStringList({"0:0", "0:1", "1:1"}));
}

TEST_F(CdPlaybackTest, ATrackWhoseDiscGoesAwayEndsWhereTheReadFails) {
  twoDrives();
  ASSERT_EQ(amp().CdLoadTrack(0, 0, 2), 0);
  ASSERT_EQ(amp().CdLoadTrack(1, 1, 3), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  ASSERT_EQ(amp().PlaySound(1), 0);
  advance(300);
  QFile(d.bin).resize(0);  // D's BIN cut off under the playing track
  EXPECT_EQ(amp().CdSetDoor(1, 0), 0);  // E's door opened
  takeEvents();
  advance(2000);
  EXPECT_EQ(takeEvents(), QStringList({"Done 0", "Done 1"}));
  // Both ended early, where the reads failed (what was read ahead still played).
  for (auto [p, whole] : {std::pair{0, 1600}, std::pair{1, 1000}}) {
    EXPECT_EQ(amp().GetPlayerStatus(int16_t(p)), 3);
    EXPECT_LT(amp().GetDuration(int16_t(p)), whole - 200) << p;
  }
  amp().setPositionUnit(Amp3dj::UnitPercent);
  EXPECT_EQ(amp().GetPosition(0), 100);
}

}  // namespace
}  // namespace player::test
