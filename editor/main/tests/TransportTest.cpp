// Playback of the document through the real window and player 0 on the stepped file device:
// what is heard, the cursor following, the menus, the work file's two names, pause, seek,
// volume, BPM, and the level and hot-key windows.
#include "WindowFixture.h"

#include "editor/main/frmError.h"
#include "editor/main/frmHotKey.h"
#include "editor/main/frmUVM.h"

namespace quorvel::test {
namespace {

// Sample comparisons of what was heard against the document (16-bit work file, float mix).
constexpr float kSampleTolerance = 1.0f / 16384;
// The cursor follows the playback to within two timer ticks.
constexpr int64_t kFollowFrames = 2 * 80 * 44100 / 1000;

// Every frame different: a slow and a fast tone together.
Sound distinct(double seconds) {
  Sound a = sine(3.0, seconds, 44100, 2, 0.4);
  const Sound b = sine(1234.5, seconds, 44100, 2, 0.1);
  for (size_t i = 0; i < a.samples.size(); ++i) a.samples[i] += b.samples[i];
  return a;
}

class TransportTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    source_ = tempPath("doc.wav");
    ASSERT_TRUE(writeWav(source_, distinct(1.0)));
    doc_ = readWav(source_);
  }
  frmMainForm& opened() {
    frmMainForm& w = win();
    script().answerOpen({source_});
    w.mnuOpen.choose();
    EXPECT_EQ(w.editor().Position().TotalSamples(), 44100);
    return w;
  }
  // The work file as the editor names it (without playing).
  QString workFileName() { return win().TempFileName.left(win().TempFileName.size() - 4); }
  bool menusEnabled() {
    frmMainForm& w = win();
    return w.mnuFile.Enabled() && w.mnuEdit.Enabled() && w.mnuEffects.Enabled() && w.mnuFilters.Enabled() &&
           w.Image54.Enabled() && w.Button52.Enabled() && w.Button6.Enabled();
  }
  bool menusDisabled() {
    frmMainForm& w = win();
    return !w.mnuFile.Enabled() && !w.mnuEdit.Enabled() && !w.mnuEffects.Enabled() && !w.mnuFilters.Enabled() &&
           !w.Image54.Enabled() && !w.Button52.Enabled() && !w.Button6.Enabled();
  }
  // The copy is back under the work file's own name.
  void expectWorkFileBack() {
    ASSERT_FALSE(win().TempFileName.isEmpty());
    EXPECT_FALSE(QFile::exists(win().TempFileName));
    EXPECT_TRUE(QFile::exists(workFileName()));
  }
  // Ends the window (and the device) and returns what was heard.
  Sound heard() {
    win().Unload();
    resetDefaultForms();
    return readWav(heard_);
  }
  // Index of the first frame that is not silent.
  // The heard frames equal the document's frames from `from`, for `count` frames.
  void expectHeardIs(const Sound& out, int64_t from, int64_t count) {
    const int64_t at = firstSound(out);
    ASSERT_GE(at, 0);
    int bad = 0;
    for (int64_t i = 0; i < count && bad < 5; ++i)
      for (int c = 0; c < 2; ++c) {
        const float want = doc_.samples[size_t((from + i) * 2 + c)];
        const float got = out.samples[size_t((at + i) * 2 + c)];
        if (std::abs(want - got) > kSampleTolerance) {
          ADD_FAILURE() << "frame " << i << " channel " << c << ": " << got << " != " << want;
          ++bad;
        }
      }
  }

  QString source_;
  Sound doc_;
};

TEST_F(TransportTest, PlayFromTheCursorToTheEndRendersThatRange) {
  frmMainForm& w = opened();
  pos().setCurrentPosition(22050);
  w.Image5.Click();
  EXPECT_TRUE(w.bPlaying);
  EXPECT_TRUE(menusDisabled());
  EXPECT_TRUE(w.Picture4.Visible());
  EXPECT_TRUE(w.TimerPosition.Enabled());
  EXPECT_TRUE(w.TempFileName.endsWith(".tmp.wav"));
  EXPECT_TRUE(QFile::exists(w.TempFileName));
  EXPECT_FALSE(QFile::exists(workFileName()));
  play(300);
  // The cursor follows the playback.
  EXPECT_NEAR(double(pos().CurrentPosition()), 22050 + 300 * 44.1, double(kFollowFrames));
  EXPECT_TRUE(w.Performed1.Caption().startsWith("Performed: "));
  play(400);
  EXPECT_FALSE(w.bPlaying);
  EXPECT_TRUE(menusEnabled());
  EXPECT_FALSE(w.Picture4.Visible());
  EXPECT_FALSE(w.TimerPosition.Enabled());
  expectWorkFileBack();
  EXPECT_EQ(pos().CurrentPosition(), 0);  // nothing selected: back to the start
  const Sound out = heard();
  EXPECT_NEAR(double(soundingFrames(out)), 22050, 64);
  expectHeardIs(out, 22050, 22000);
}

TEST_F(TransportTest, ASelectionToTheEndIsPulledBackAndRestoredAtTheNaturalEnd) {
  frmMainForm& w = opened();
  select(11025, 44100);
  w.Image5.Click();
  EXPECT_EQ(pos().StartSelect(), 11025);
  EXPECT_EQ(pos().EndSelect(), 44100 - 2000);
  play(900);
  EXPECT_FALSE(w.bPlaying);
  EXPECT_EQ(pos().StartSelect(), 11025);
  EXPECT_EQ(pos().EndSelect(), 44100);
  EXPECT_TRUE(pos().Selected());
  const Sound out = heard();
  // 250 ms to 955 ms of the document.
  EXPECT_NEAR(double(soundingFrames(out)), (955 - 250) * 44.1, 64);
  expectHeardIs(out, 11025, 30000);
}

// Stop and the space-key stop give back the whole selection, as the natural end does.
TEST_F(TransportTest, StopsRestoreTheWholeSelectionAndRenameTheCopyBack) {
  frmMainForm& w = opened();
  for (bool space : {false, true}) {
    SCOPED_TRACE(space ? "space" : "Stop");
    select(0, 44100);
    w.Image5.Click();
    EXPECT_EQ(pos().EndSelect(), 44100 - 2000);
    play(200);
    if (space) w.space_stop();
    else w.Image3.Click();
    EXPECT_FALSE(w.bPlaying);
    EXPECT_TRUE(menusEnabled());
    expectWorkFileBack();
    EXPECT_TRUE(pos().Selected());
    EXPECT_EQ(pos().StartSelect(), 0);
    EXPECT_EQ(pos().EndSelect(), 44100);
    EXPECT_TRUE(w.s_ss.isNull() && w.my_ee.isNull());
  }
  // Remembered bounds beyond a sound shortened meanwhile are clamped to its length.
  w.editor().Position().setSelected(false);
  w.editor().Position().setCurrentPosition(0);
  w.editor().Position().setStartSelect(0);
  select(0, 1000);
  w.editor().DeleteSelect();  // the sound is now 1000 frames shorter
  pos().setCurrentPosition(40000);
  w.s_ss = qlonglong(0);
  w.my_ee = qlonglong(44100);
  w.Image5.Click();
  play(300);
  EXPECT_FALSE(w.bPlaying);
  EXPECT_EQ(pos().StartSelect(), 0);
  EXPECT_EQ(pos().EndSelect(), 43100);
}

TEST_F(TransportTest, ASelectionShorterThanThePullBackNeverEndsBeforeItsStart) {
  frmMainForm& w = opened();
  select(44100 - 500, 44100);
  w.Image5.Click();
  EXPECT_EQ(pos().EndSelect(), 44100 - 500);
  EXPECT_EQ(pos().StartSelect(), 44100 - 500);
  play(200);
  EXPECT_FALSE(w.bPlaying);
  EXPECT_EQ(pos().StartSelect(), 44100 - 500);
  EXPECT_EQ(pos().EndSelect(), 44100);
  expectWorkFileBack();
}

TEST_F(TransportTest, LoopWithAndWithoutSelectionRunsUntilStop) {
  frmMainForm& w = opened();
  w.Button6.Click();
  EXPECT_TRUE(menusDisabled());
  play(2500);
  EXPECT_TRUE(w.bPlaying);  // no end while looping
  EXPECT_NEAR(double(pos().CurrentPosition()), 500 * 44.1, double(kFollowFrames));
  w.Image3.Click();
  EXPECT_TRUE(menusEnabled());
  expectWorkFileBack();

  select(4410, 8820);  // 100 ms .. 200 ms
  w.Button6.Click();
  play(1000);
  EXPECT_TRUE(w.bPlaying);
  EXPECT_GE(pos().CurrentPosition(), 4410 - 200);
  EXPECT_LE(pos().CurrentPosition(), 8820 + 200);
  w.Image3.Click();
  expectWorkFileBack();
  const Sound out = heard();
  // The whole sound twice and a half, then ten passes of 100 ms.
  EXPECT_NEAR(double(soundingFrames(out)), 2500 * 44.1 + 1000 * 44.1, 2 * 4410);
}

// Space-stop keeps the cursor where playback was but gives the menus back (they stayed off in the
// old design, leaving no way to quit but the Stop button).
TEST_F(TransportTest, SpaceStopRenamesBackAndGivesTheMenusBack) {
  frmMainForm& w = opened();
  w.Image5.Click();
  play(100);
  w.Image6.Click();  // paused
  frmError->Unload();
  w.space_stop();
  EXPECT_FALSE(w.bPlaying);
  EXPECT_TRUE(w.bPaused);
  EXPECT_TRUE(menusEnabled());
  EXPECT_FALSE(w.Picture4.Visible());
  EXPECT_FALSE(w.TimerPosition.Enabled());
  expectWorkFileBack();
  // The next Pause resumes; Stop brings everything back.
  w.Image6.Click();
  EXPECT_FALSE(w.bPaused);
  w.Image3.Click();
  EXPECT_TRUE(menusEnabled());
}

TEST_F(TransportTest, EditsDuringPlaybackActOnTheDocumentNotTheCopy) {
  frmMainForm& w = opened();
  w.Image5.Click();
  play(100);
  select(0, 4410);
  ASSERT_EQ(w.editor().DeleteSelect(), 0);
  EXPECT_EQ(pos().TotalSamples(), 44100 - 4410);
  w.Image3.Click();
  expectWorkFileBack();
  // The work file the player gets next is the edited document.
  const QString next = w.editor().TempDirectory();
  EXPECT_EQ(readWav(next).frames(), 44100 - 4410);
}

TEST_F(TransportTest, PauseNoteClosesItselfAndItsBoxLastsTheRun) {
  frmMainForm& w = opened();
  w.Image5.Click();
  play(100);
  w.Image6.Click();
  EXPECT_TRUE(w.bPaused);
  ASSERT_TRUE(frmError.exists());
  EXPECT_TRUE(frmError->Visible());
  EXPECT_EQ(w.MP3Play1().GetPlayerStatus(0), 2);
  EXPECT_EQ(frmError->Label1.Caption(),
            "The Player is in the \"Pause\" mode: this means you can not do any editing unless/ until the Player Stop "
            "button has been clicked!");
  TestClock::advance(5999);
  EXPECT_TRUE(frmError->Loaded());
  TestClock::advance(1);
  EXPECT_FALSE(frmError->Loaded());
  w.Image6.Click();  // resume
  EXPECT_FALSE(w.bPaused);
  EXPECT_EQ(w.MP3Play1().GetPlayerStatus(0), 1);
  w.Image6.Click();
  frmError->Check1.setValue(vbChecked);
  EXPECT_TRUE(w.bNoPauseNote);
  frmError->Unload();
  w.Image6.Click();
  w.Image6.Click();
  EXPECT_FALSE(frmError->Loaded());
  w.Image3.Click();
  EXPECT_FALSE(w.bPaused);
}

TEST_F(TransportTest, PauseWithNothingPlayingStillPausesAndShowsTheNote) {
  frmMainForm& w = win();
  w.Image6.Click();
  EXPECT_TRUE(w.bPaused);
  EXPECT_TRUE(frmError->Visible());
  w.Image6.Click();
  EXPECT_FALSE(w.bPaused);
}

TEST_F(TransportTest, SeekWhileStoppedMovesOnlyTheSelectionStart) {
  frmMainForm& w = opened();
  w.SeekBar.setValue(500);
  EXPECT_EQ(pos().StartSelect(), 22050);
  EXPECT_FALSE(w.bPlaying);
  EXPECT_NE(w.MP3Play1().GetPlayerStatus(0), 1);
  // The status line follows the selection.
  EXPECT_EQ(w.StatusBar1.PanelText(2), "Start: 00:00:00:50");
  EXPECT_TRUE(w.StatusBar1.PanelText(1).startsWith("Length: 00:00:01"));
}

TEST_F(TransportTest, VolumeSliderSetsThePlayersVolume) {
  frmMainForm& w = opened();
  EXPECT_EQ(w.mainslider.Value(), 70);
  w.mainslider.setValue(35);
  EXPECT_EQ(w.MP3Play1().GetVolume(0), 35);
}

TEST_F(TransportTest, BpmTextForAClickTrackAndNAWhenNone) {
  frmMainForm& w = win();
  const QString clicks = tempPath("clicks.wav");
  ASSERT_TRUE(writeWav(clicks, clickTrack(120, 20.0)));
  ASSERT_EQ(w.MP3Play1().LoadSound(0, clicks), 0);
  ASSERT_TRUE(waitFor([&] { return !w.the_bpm.isEmpty(); }));
  EXPECT_EQ(w.the_bpm.left(8), "   BPM: ");
  EXPECT_NEAR(w.the_bpm.mid(8).toDouble(), 120, 2);
  Q_EMIT w.MP3Play1().BpmAvailable(0, 0.0f);
  EXPECT_EQ(w.the_bpm, "  BPM: N/A");
  Q_EMIT w.MP3Play1().BpmAvailable(0, 98.5f);
  EXPECT_EQ(w.the_bpm, "   BPM: 98.5");
}

TEST_F(TransportTest, PlayOnAnEmptyDocumentDoesNothing) {
  frmMainForm& w = win();
  w.Image5.Click();
  w.Button6.Click();
  EXPECT_FALSE(w.bPlaying);
  EXPECT_TRUE(menusEnabled());
}

TEST_F(TransportTest, MissingDummyWavStopsNothing) {
  frmMainForm& w = opened();
  qputenv("SUITE_PROGRAM_DIR", tempPath("no-program").toUtf8());
  w.Image5.Click();
  play(1100);
  EXPECT_FALSE(w.bPlaying);
  EXPECT_TRUE(menusEnabled());
  expectWorkFileBack();
}

TEST_F(TransportTest, ACopyThatCannotBeLoadedShowsTheMessageAndStops) {
  frmMainForm& w = opened();
  // The work folder cannot be written: there is no copy to load.
  const QString blocked = write(tempPath("blocked"), "file, not folder");
  w.editor().setTempDirectory(blocked + "/sub");
  script().answerMsgBox(vbOK);
  w.Image5.Click();
  EXPECT_EQ(script().last().text,
            "ERROR: can not load file at this time: you may not have enough RAM or free HD space.\r\n\r\nYou might try "
            "restarting the system - this should correct the problem if it's a RAM problem");
  EXPECT_FALSE(w.bPlaying);
  EXPECT_TRUE(menusEnabled());
  // The document is untouched.
  EXPECT_EQ(pos().TotalSamples(), 44100);
}

TEST_F(TransportTest, LevelWindowShowsTheMeterHidesAndShowsAgain) {
  frmMainForm& w = win();
  w.mnuMeter.choose();
  ASSERT_TRUE(frmUVM->Visible());
  EXPECT_EQ(frmUVM->Caption(), "       VU Meter");
  EXPECT_TRUE(frmUVM->TopMost());
  QWidget* meter = w.MP3Play1().VuMeter().widget(0);
  ASSERT_TRUE(meter);
  EXPECT_TRUE(frmUVM->Picture1.widget()->isAncestorOf(meter));
  frmUVM->Label1.Click();
  EXPECT_FALSE(frmUVM->Visible());
  EXPECT_TRUE(frmUVM->Loaded());
  w.mnuMeter.choose();
  EXPECT_TRUE(frmUVM->Visible());
  EXPECT_TRUE(w.MP3Play1().VuMeter().widget(0));
}

TEST_F(TransportTest, HotKeyListShowsTheShippedTextUnchanged) {
  frmMainForm& w = win();
  w.mnuHotKeys.choose();
  ASSERT_TRUE(frmHotKey->Visible());
  EXPECT_EQ(frmHotKey->Caption(), "Hot Key and Mouse Functions...");
  const QString shipped = QString::fromUtf8(read(platform::paths::programFile("hot_keys.txt")));
  EXPECT_FALSE(shipped.isEmpty());
  EXPECT_EQ(frmHotKey->RichTextBox1.Text(), shipped);
  frmHotKey->Unload();
  qputenv("SUITE_PROGRAM_DIR", tempPath("no-program").toUtf8());
  w.mnuHotKeys.choose();
  EXPECT_EQ(frmHotKey->RichTextBox1.Text(), "");
}

}  // namespace
}  // namespace quorvel::test
