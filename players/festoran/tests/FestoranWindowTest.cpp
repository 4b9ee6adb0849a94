// The disc player driven as a user would: start-up, drives and tracks, Play by the player's
// state, the busy drive and failed reads, loop play and the track buttons, and discs going away.
#include "players/festoran/tests/FestoranFixture.h"

#include "components/cd/TrackReader.h"
#include "platform/ui/TextFit.h"

#include <QFile>
#include <QImage>

namespace festoran::test {
namespace {

TEST_F(FestoranTest, WithoutADriveTheMessageShowsAndTheProgramEnds) {
  script().answerMsgBox(vbOK);
  Form1Form& form = open();
  EXPECT_EQ(script().last().text, "No CD drive available, cannot continue");
  EXPECT_TRUE(waitUntil([&] { return !form.Loaded(); }));
}

TEST_F(FestoranTest, StartUpListsTheDrivesAndTheFirstDiscsTracks) {
  twoDiscs();
  Form1Form& w = openReady();
  EXPECT_EQ(w.Caption(), "Festoran");
  ASSERT_EQ(w.ComboFestorans.ListCount(), 2);
  EXPECT_EQ(w.ComboFestorans.List(0), "D:\\> Image d.cue");
  EXPECT_EQ(w.ComboFestorans.List(1), "E:\\> Image e.cue");
  EXPECT_EQ(w.ComboFestorans.ListIndex(), 0);
  EXPECT_EQ(rows(), (QStringList{"1|00:01|Opening", "2|00:02|Noise", "3|00:01|Track 03", "4|00:00|Last"}));
  EXPECT_EQ(labels(), (QStringList{"Author: -", "Album: -", "Genre: -", "Year: -"}));
  EXPECT_FALSE(w.Picture1.Visible());
  EXPECT_EQ(w.CurrentTrack, 0);
  EXPECT_EQ(w.CommandPause.Caption(), "Pause");
  EXPECT_EQ(textsThatDoNotFit(w.window()), QStringList{});
  // The track buttons, the meter and two labels lie below the client area.
  for (Control* c : std::initializer_list<Control*>{&w.CommandPrev, &w.CommandNext, &w.PictureVUMeter, &w.Label3, &w.Label1})
    EXPECT_GE(c->Top(), w.ScaleHeight()) << c->Name().toStdString();
  TestClock::advance(100);
  EXPECT_EQ(w.LabelPosition.Caption(), "0%");  // nothing loaded

  // The second drive; then the volume, whose top is full volume.
  w.ComboFestorans.setListIndex(1);
  EXPECT_EQ(rows(), (QStringList{"1|00:01|Title 1", "2|00:01|Title 2", "3|00:01|Title 3"}));
  w.SliderVolume1.setValue(30);
  EXPECT_EQ(w.SliderVolume1.ToolTipText(), "70");
  EXPECT_EQ(takeCalls("SetVolume"), QStringList({"SetVolume(0, 70)"}));
}

TEST_F(FestoranTest, ADriveThatIsNotReadyGivesAnEmptyListWithoutAMessage) {
  twoDiscs();
  QFile::remove(d.bin);  // not ready at start-up
  Form1Form& w = openReady();
  EXPECT_EQ(w.ListView1.ItemCount(), 0);
  w.ComboFestorans.setListIndex(1);
  EXPECT_EQ(w.ListView1.ItemCount(), 3);
  cd::CdDrives::instance().forceResult(1, cd::NotReady);
  w.CommandFillTracksList.Click();
  EXPECT_EQ(w.ListView1.ItemCount(), 0);
  w.ComboFestorans.setListIndex(0);
  EXPECT_EQ(w.ListView1.ItemCount(), 0);
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).empty());
}

TEST_F(FestoranTest, PlayingTrackTwoGivesThatTracksSamplesFromTheImage) {
  twoDiscs();
  Form1Form& w = openReady();
  w.Check1.setValue(vbUnchecked);
  select(2);
  w.CommandPlay.Click();
  EXPECT_EQ(w.CurrentTrack, 2);
  EXPECT_EQ(loads(), QList<int>{2});
  advance(800);
  EXPECT_EQ(w.LabelPosition.Caption(), "50%");
  advance(1200);
  EXPECT_EQ(w.LabelPosition.Caption(), "100%");
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 3);
  EXPECT_TRUE(loads().isEmpty());  // without loop play nothing follows
  w.CommandPause.Click();  // a stopped player: paused all the same
  EXPECT_EQ(w.CommandPause.Caption(), "Resume");
  form_.reset();
  const suite::test::Sound heard = suite::test::readWav(tempPath("heard.wav"));
  const std::vector<float> want = asFloat(d.tracks[1].pcm);
  ASSERT_GE(heard.samples.size(), want.size());
  EXPECT_EQ(std::vector<float>(heard.samples.begin(), heard.samples.begin() + std::ptrdiff_t(want.size())), want);
}

TEST_F(FestoranTest, PlayStartsTheSelectedRowExceptWhenPausedAndNeedsARow) {
  twoDiscs();
  Form1Form& w = openReady();
  w.CommandPlay.Click();  // no row chosen: nothing
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 0);
  EXPECT_TRUE(takeCalls().filter(QRegularExpression("^(CdLoadTrack|PlaySound)")).isEmpty());

  select(1);
  w.CommandPlay.Click();
  advance(200);
  w.CommandPause.Click();
  EXPECT_EQ(w.CommandPause.Caption(), "Resume");
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 2);
  select(3);
  w.CommandPlay.Click();  // paused: resumes the same track
  DoEvents();
  EXPECT_EQ(w.CommandPause.Caption(), "Pause");  // the playing event
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 1);
  EXPECT_EQ(loads(), QList<int>{1});
  w.CommandPlay.Click();  // playing: the selected row instead
  EXPECT_EQ(loads(), QList<int>{3});
  EXPECT_EQ(w.CurrentTrack, 3);
  w.CommandStop.Click();
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 3);
  select(2);
  w.ListView1.DblClick();  // stopped: the double-clicked row
  EXPECT_EQ(loads(), QList<int>{2});
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 1);
  // Rewind and Forward step by the player's five seconds: from 0.2 s back to the start.
  advance(200);
  w.CommandRewind.Click();
  w.Amp3dj1().setPositionUnit(0);
  EXPECT_EQ(w.Amp3dj1().GetPosition(0), 0);
  w.CommandForward.Click();
  EXPECT_EQ(w.Amp3dj1().GetPosition(0), w.Amp3dj1().GetDuration(0));
}

TEST_F(FestoranTest, ABusyDriveOrAFailedLoadSaysSoAndPlayIsStillRequested) {
  twoDiscs();
  Form1Form& w = openReady();
  select(1);
  {
    int error = 0;
    auto rip = cd::TrackReader::open(0, 3, &error);  // another program rips from D
    ASSERT_TRUE(rip);
    for (int attempt = 0; attempt < 2; ++attempt) {  // it stays busy
      script().answerMsgBox(vbOK);
      w.CommandPlay.Click();
      EXPECT_EQ(script().last().text, "CD drive is busy");
      EXPECT_EQ(takeCalls().filter(QRegularExpression("^(CdLoadTrack|PlaySound)")),
                (QStringList{"CdLoadTrack(0, 0, 1)", "PlaySound(0)"}));
    }
  }

  // A player that will not let go of its track: one more try, then the message.
  w.CommandPlay.Click();
  ASSERT_EQ(w.Amp3dj1().GetPlayerStatus(0), 1);
  player::Amp3dj::injectFailure("CloseSound", player::ErrUnknown, 1);
  select(2);
  script().answerMsgBox(vbOK);
  w.CommandPlay.Click();
  EXPECT_EQ(script().last().text, "Error reading CD track");
  EXPECT_EQ(loads(), QList<int>{1});
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 1);

  // Another disc in D with one track: row 2 is gone from it.
  CdImage one = d;
  one.tracks = {cdTrack(1.0, 440)};
  ASSERT_TRUE(suite::test::writeCdImage(tempPath("images"), "d", one));
  script().answerMsgBox(vbOK);
  w.CommandPlay.Click();
  EXPECT_EQ(script().last().text, "Error reading CD track");
  EXPECT_EQ(takeCalls().filter(QRegularExpression("^(CdLoadTrack|PlaySound)")),
            (QStringList{"CdLoadTrack(0, 0, 2)", "PlaySound(0)"}));
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 0);
}

TEST_F(FestoranTest, LoopPlayFollowsTheSelectedRowAndWrapsToTheFirstTrack) {
  twoDiscs();
  Form1Form& w = openReady();
  w.Check1.setValue(vbChecked);
  select(2);
  w.CommandPlay.Click();
  EXPECT_EQ(playUntilLoads(4), (QList<int>{2, 3, 4, 1}));
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(w.CurrentTrack, 1);
  EXPECT_TRUE(w.Timer1.Enabled());

  // A row chosen during playback decides what follows.
  select(3);
  EXPECT_EQ(playUntilLoads(1), QList<int>{4});
  w.Check1.setValue(vbUnchecked);
  advance(800);
  EXPECT_TRUE(loads().isEmpty());
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 3);
  EXPECT_EQ(w.LabelPosition.Caption(), "100%");
}

TEST_F(FestoranTest, TheTrackButtonsStepByTheCurrentTrackWithinTheRows) {
  twoDiscs();
  Form1Form& w = openReady();
  w.CommandNext.Click();  // no track played yet: no row to step from
  w.CommandPrev.Click();
  EXPECT_TRUE(loads().isEmpty());
  select(1);
  w.CommandPlay.Click();
  w.CommandPrev.Click();  // at track 1
  EXPECT_EQ(loads(), QList<int>{1});
  w.CommandNext.Click();
  w.CommandNext.Click();
  w.CommandNext.Click();
  EXPECT_EQ(loads(), (QList<int>{2, 3, 4}));
  EXPECT_EQ(selected(), 4);
  w.CommandNext.Click();  // at the last
  EXPECT_TRUE(loads().isEmpty());
  w.CommandPrev.Click();
  EXPECT_EQ(loads(), QList<int>{3});
  EXPECT_EQ(selected(), 3);

  // Another disc with fewer rows: track 4 has no row there.
  w.CommandNext.Click();
  w.ComboFestorans.setListIndex(1);
  w.CommandPrev.Click();
  w.CommandNext.Click();
  EXPECT_EQ(loads(), QList<int>{4});
}

TEST_F(FestoranTest, ADiscGoingAwayClearsTheWindowAndEndsItsTrack) {
  twoDiscs();
  Form1Form& w = openReady();
  select(2);
  w.CommandPlay.Click();
  advance(300);
  // As a lookup leaves them: a label and the cover.
  w.LabelAuthor.setCaption("Author: Someone");
  QImage cover(40, 40, QImage::Format_RGB32);
  cover.fill(Qt::red);
  ASSERT_TRUE(cover.save(tempPath("cover.png")));
  ASSERT_TRUE(w.Picture1.LoadPicture(tempPath("cover.png")));
  w.Picture1.setVisible(true);

  // The other drive's door (opened from another program) clears what the window shows of D.
  w.Amp3dj1().CdSetDoor(1, 0);
  ASSERT_TRUE(waitUntil([&] { return w.ListView1.ItemCount() == 0; }));
  EXPECT_EQ(labels(), (QStringList{"Author: -", "Album: -", "Genre: -", "Year: -"}));
  EXPECT_FALSE(w.Picture1.Visible());
  EXPECT_FALSE(w.Picture1.HasPicture());
  w.CommandFillTracksList.Click();
  EXPECT_EQ(w.ListView1.ItemCount(), 4);
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 1);  // D's track plays on

  // D's own door during playback: the track ends where the reads stop.
  w.CommandOpenDoor.Click();
  advance(1500);
  EXPECT_EQ(w.Amp3dj1().GetPlayerStatus(0), 3);
  EXPECT_TRUE(waitUntil([&] { return w.ListView1.ItemCount() == 0; }));
  w.CommandCloseDoor.Click();
  w.CommandFillTracksList.Click();
  EXPECT_EQ(w.ListView1.ItemCount(), 4);
}

TEST_F(FestoranTest, ADiscWithADataTrackListsItsAudioTracksOnly) {
  auto tracks = suite::test::cdTestTracks(3);
  tracks.insert(tracks.begin(), cdTrack(1.0, 0));
  tracks.front().data = true;
  const CdImage mixed = disc("mixed", tracks);
  qputenv("SUITE_CD_IMAGES", mixed.cue.toUtf8());
  openReady();
  EXPECT_EQ(rows(), (QStringList{"1|00:01|Title 1", "2|00:01|Title 2", "3|00:01|Title 3"}));
}

}  // namespace
}  // namespace festoran::test
