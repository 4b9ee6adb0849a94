// The ripper window driven as a user would: start-up, drives, tracks, doors and rips.
#include "RipperFixture.h"
#include "platform/ui/TextFit.h"

#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ripper::test {
namespace {

using namespace platform::ui;
using suite::test::cdTestTracks;
using suite::test::cdTrack;

// Reads the channel count of the first stream from ffprobe's JSON, so the tests judge the encoded
// file itself and not the settings shown in the window.
int channelsOf(const QString& path) {
  QString out;
  suite::test::runTool({"ffprobe", "-v", "error", "-show_streams", "-of", "json", path}, &out);
  return QJsonDocument::fromJson(out.toUtf8()).object()["streams"].toArray()[0].toObject()["channels"].toInt();
}

// The answer is queued before the window opens, because the message box comes up during start-up
// and is already on record when open returns. The closing is waited for, as it may only happen
// once events run.
TEST_F(RipperTest, NoDriveShowsTheMessageAndCloses) {
  script().answerMsgBox(vbOK);
  Form1& f = open();
  EXPECT_EQ(script().last().text, "No CD Drive available, cannot continue.");
  EXPECT_TRUE(waitUntil([&] { return !f.Loaded(); }));
}

// One window goes through every state of the list in turn, so each step starts from what the one
// before left behind: filled, other drive, not ready, door open, door closed.
TEST_F(RipperTest, TracksDoorsRefreshAndDriveChoice) {
  CdImage ten = makeDisc("ten", cdTestTracks(10));
  CdImage longOne = makeDisc("long", {cdTrack(203.4, 100), cdTrack(1.0, 200)});
  useImages({ten.cue, longOne.cue});
  Form1& f = openReady();

  ASSERT_EQ(f.ComboCdDrives.ListCount(), 2);
  EXPECT_EQ(f.ComboCdDrives.List(0), "Image ten.cue");
  EXPECT_EQ(f.ComboCdDrives.ListIndex(), 0);
  EXPECT_EQ(platform::ui::textsThatDoNotFit(f.window()), QStringList());  // no caption cut
  QStringList want;
  for (int t = 1; t <= 10; ++t) {
    // A CD holds 75 sectors per second, and the list shows whole seconds: 190 sectors are 2.53 s,
    // which round to 3 and give 3000 ms. Sectors are indexed from 0, track numbers from 1.
    const int ms = int(std::lround(ten.sectors(size_t(t - 1)) / 75.0)) * 1000;
    want << "[" + f.ActiveSoundRecorder1.FormatTime(ms, 0, 0) + QString("] Track%1").arg(t, 2, 10, QChar('0'));
  }
  EXPECT_EQ(items(), want);
  EXPECT_TRUE(items()[8].endsWith("] Track09"));
  EXPECT_TRUE(items()[9].endsWith("] Track10"));
  EXPECT_EQ(f.ListCdTracks.ListIndex(), 0);
  EXPECT_EQ(f.LabelAuthor.Caption(), "Author: -");
  EXPECT_EQ(f.LabelYear.Caption(), "Year: -");
  EXPECT_EQ(f.Combo1.Text(), "Medium, 44kHz, Stereo");
  EXPECT_EQ(f.Combo1.ListCount(), 4);

  // Choosing a drive refills the list by itself; no click on Refresh comes between this and the
  // check.
  f.ComboCdDrives.setListIndex(1);
  EXPECT_EQ(items().first(), "[03:23] Track01");  // 203.4 s as 203000 ms

  f.ComboCdDrives.setListIndex(0);
  // The forced result belongs to drive 0 in the one shared drive object and stays until it is set
  // again, so it must go back to Ok before the door steps.
  cd::CdDrives::instance().forceResult(0, cd::NotReady);
  f.CommandFillTracksList.Click();
  EXPECT_EQ(items(), QStringList{"CD Drive not ready"});
  EXPECT_FALSE(f.ListCdTracks.Enabled());
  EXPECT_EQ(f.ListCdTracks.ListIndex(), -1);
  cd::CdDrives::instance().forceResult(0, cd::Ok);

  f.CommandOpenDoor.Click();
  EXPECT_EQ(items(), QStringList{"CD Drive not ready"});  // doors leave the list to Refresh
  // An open door gives an empty, disabled list, which is not the same as the single message line
  // of a drive that is not ready.
  f.CommandFillTracksList.Click();
  EXPECT_TRUE(items().isEmpty());
  EXPECT_FALSE(f.ListCdTracks.Enabled());
  f.CommandCloseDoor.Click();
  // With the door closed again, the refresh must bring back the full list, enable it and select
  // the first track.
  f.CommandFillTracksList.Click();
  EXPECT_EQ(items(), want);
  EXPECT_TRUE(f.ListCdTracks.Enabled());
  EXPECT_EQ(f.ListCdTracks.ListIndex(), 0);
}

// Each rip uses up one queued folder answer, so an answer has to be queued before every click that
// opens the picker.
TEST_F(RipperTest, SingleRipsAskForTheFolderEachTimeAndAreNamedByTrack) {
  CdImage disc = makeDisc("disc", cdTestTracks(4));
  useImages({disc.cue});
  Form1& f = openReady();
  const QString dest = tempPath("dest");
  QDir().mkpath(dest);

  script().answerFolder("");  // cancelled: nothing happens
  f.CommandRipCdTrack.Click();
  EXPECT_TRUE(f.dest_folder.isEmpty());
  EXPECT_FALSE(f.ActiveSoundRecorder1.CdRipping());

  // List position 2 is the third track. The file is named Track3.wav, without the leading zero
  // that the list shows.
  f.ListCdTracks.setListIndex(2);
  script().answerFolder(dest);
  f.CommandRipCdTrack.Click();
  ASSERT_TRUE(waitRipsDone());
  EXPECT_EQ(filesIn(dest), QStringList{"Track3.wav"});
  // The selection has gone back to the first track, which is why the next rip, made without
  // choosing a track, writes Track1.wav.
  EXPECT_EQ(f.ListCdTracks.ListIndex(), 0);
  EXPECT_FALSE(f.LabelRippingProgress.Visible());

  script().answerFolder(dest);  // asked again
  f.CommandRipCdTrack.Click();
  ASSERT_TRUE(waitRipsDone());
  EXPECT_EQ(filesIn(dest), (QStringList{"Track1.wav", "Track3.wav"}));
  // The three pickers are the cancelled one, the one for track 3 and the one for track 1.
  EXPECT_EQ(int(script().shownOf(DialogScript::Kind::Folder).size()), 3);
  EXPECT_EQ(script().last().text, "Choose destination folder for ripped files");
}

// One folder answer has to serve all four tracks, and a run that ends well shows no message box.
TEST_F(RipperTest, RipAllRunsEveryTrackIntoOneFolder) {
  CdImage disc = makeDisc("disc", cdTestTracks(4));
  useImages({disc.cue});
  Form1& f = openReady();
  const QString dest = tempPath("run");
  QDir().mkpath(dest);
  f.ListCdTracks.setListIndex(2);  // a run still starts at the first track
  script().answerFolder(dest);
  f.Button2.Click();
  ASSERT_TRUE(waitRipsDone());
  EXPECT_EQ(filesIn(dest), (QStringList{"Track1.wav", "Track2.wav", "Track3.wav", "Track4.wav"}));
  EXPECT_EQ(f.ListCdTracks.ListIndex(), 0);
  // The track counter and the folder are both cleared at the end, so a later rip cannot go on with
  // the values of this run.
  EXPECT_EQ(f.i, 0);
  EXPECT_TRUE(f.dest_folder.isEmpty());
  EXPECT_EQ(int(script().shownOf(DialogScript::Kind::Folder).size()), 1);
  EXPECT_EQ(int(script().shownOf(DialogScript::Kind::MsgBox).size()), 0);
}

TEST_F(RipperTest, CancelDuringTheSecondTrackEndsTheRun) {
  std::vector<suite::test::CdImageTrack> tracks = cdTestTracks(3);
  // Inserting at index 1 makes the 60 s track the second of four. Its length keeps the rip busy
  // long enough for the cancel to land while it is still under way.
  tracks.insert(tracks.begin() + 1, cdTrack(60.0, 0));  // track 2 is long
  CdImage disc = makeDisc("disc", tracks);
  useImages({disc.cue});
  Form1& f = openReady();
  const QString dest = tempPath("cancel");
  QDir().mkpath(dest);
  // The lambda runs inside the recorder's own signal, so the cancel comes just as track 2 starts.
  // The second argument is the track number, counted from 1.
  QObject::connect(&f.ActiveSoundRecorder1, &recorder::ActiveSoundRecorderCd::CdRipStart, [&](short, short t) {
    if (t == 2) f.CommandCancelRipping.Click();
  });
  script().answerFolder(dest).answerMsgBox(vbOK);
  f.Button2.Click();
  ASSERT_TRUE(waitRipsDone());
  // Events still waiting after the rip run first, so that a late message or file would be seen by
  // the checks below.
  QCoreApplication::processEvents();
  // Only the finished track stays: the cancelled second one leaves no file, and tracks 3 and 4 do
  // not start.
  EXPECT_EQ(filesIn(dest), QStringList{"Track1.wav"});
  EXPECT_EQ(int(script().shownOf(DialogScript::Kind::MsgBox).size()), 1);
  EXPECT_EQ(script().last().text, "Ripping session has been canceled.");
  EXPECT_FALSE(f.LabelRippingProgress.Visible());
  EXPECT_FALSE(f.rip_all);
}

TEST_F(RipperTest, ProgressLabelAndAReadOnlyDestination) {
  CdImage disc = makeDisc("disc", cdTestTracks(2));
  useImages({disc.cue});
  Form1& f = openReady();
  // The recorder's signals are sent by hand, with no rip running, so the window's reaction to each
  // one can be checked on its own.
  emit f.ActiveSoundRecorder1.CdRipStart(0, 1);
  emit f.ActiveSoundRecorder1.CdRipProgress(0, 1, 99);
  EXPECT_TRUE(f.LabelRippingProgress.Visible());
  EXPECT_EQ(f.LabelRippingProgress.Caption(), "Performed: 99%");
  EXPECT_TRUE(f.CommandCancelRipping.Visible());
  EXPECT_FALSE(f.Button2.Enabled());
  // Progress of 100 already hides the label, while the run button is checked only after the done
  // signal.
  emit f.ActiveSoundRecorder1.CdRipProgress(0, 1, 100);
  EXPECT_FALSE(f.LabelRippingProgress.Visible());
  emit f.ActiveSoundRecorder1.CdRipDone(0, 1, 1);
  EXPECT_TRUE(f.Button2.Enabled());

  // This part is a real rip into a folder that refuses writes. The failure must name the track and
  // the full path, leave no file behind and end the run at track 1.
  const QString locked = suite::test::unwritableFolder(tempPath("locked"));
  script().answerFolder(locked).answerMsgBox(vbOK);
  f.Button2.Click();
  ASSERT_TRUE(waitRipsDone());
  EXPECT_EQ(script().last().text, "ERROR: Cannot rip track 1 to " + locked + "/Track1.wav");
  EXPECT_FALSE(QFile::exists(locked + "/Track1.wav"));
  EXPECT_FALSE(f.rip_all);
  suite::test::restoreWritable(locked);
}

// Three rips in one window show that the channel count follows both the file type and the preset
// text at the time of each rip.
TEST_F(RipperTest, TypedMonoPresetResamplesOnlyMp3RipsAndOnlyOnce) {
  CdImage disc = makeDisc("disc", cdTestTracks(2));
  useImages({disc.cue});
  Form1& f = openReady();
  const QString dest = tempPath("mp3");
  QDir().mkpath(dest);

  f.Combo1.setText("Low, 44kHz, Mono");
  script().answerFolder(dest);
  f.CommandRipCdTrack.Click();  // WAV chosen: no resampling
  ASSERT_TRUE(waitRipsDone());
  EXPECT_EQ(channelsOf(dest + "/Track1.wav"), 2);

  // The mono text is still in place, so only the change to MP3 accounts for the result going from
  // 2 channels to 1.
  f.Option2.setValue(true);
  script().answerFolder(dest);
  f.CommandRipCdTrack.Click();
  ASSERT_TRUE(waitRipsDone());
  EXPECT_EQ(channelsOf(dest + "/Track1.mp3"), 1);

  // A stereo preset after a mono rip must give 2 channels again; mono left over from the rip
  // before would show here. The text also has to reach the recorder as preset number 1.
  f.Combo1.setText("Standard, 44kHz, Stereo");
  f.ListCdTracks.setListIndex(1);
  script().answerFolder(dest);
  f.CommandRipCdTrack.Click();
  ASSERT_TRUE(waitRipsDone());
  EXPECT_EQ(channelsOf(dest + "/Track2.mp3"), 2);
  EXPECT_EQ(f.ActiveSoundRecorder1.MP3Preset(), 1);
}

}  // namespace
}  // namespace ripper::test
