// Deck playback through the real window: the hand-over of the working file, the range heard, the
// button sets, the position tick, the end of sound, stop, both decks together, loops and BPM.
#include "PrundleFixture.h"

#include <QLocale>

namespace overdub::test {
namespace {

// Heard samples against the document (16-bit working file, float mix).
constexpr float kSampleTolerance = 1.0f / 16384;
// The cursor follows the playback to within two ticks.
constexpr int64_t kFollowFrames = 2 * 80 * 44100 / 1000;

class DeckPlaybackTest : public PrundleTest {
protected:
  // Every button of the deck's set has this state; its "X" and "Mixer" are enabled.
  void expectButtons(int n, bool enabled) {
    frmMainForm& w = win();
    for (SMButton* b : w.deck(n).buttonSet) EXPECT_EQ(b->Enabled(), enabled) << b->Name().toStdString();
    EXPECT_TRUE(w.deck(n).stop.Enabled());
    EXPECT_TRUE((n == 1 ? w.Button7 : w.Button34).Enabled());
  }
  // The working file carries its own name again.
  void expectGivenBack(int n) {
    const QString p = ed(n).TempDirectory();
    EXPECT_TRUE(QFile::exists(p));
    EXPECT_FALSE(QFile::exists(p + ".wav"));
  }
  void expectHeard(const Sound& out, const Sound& doc, int64_t from, int64_t count) {
    EXPECT_NEAR(double(soundingFrames(out)), double(count), 64);
    const int64_t at = firstSound(out);
    ASSERT_GE(at, 0);
    int bad = 0;
    for (int64_t i = 0; i < count - 64 && bad < 5; ++i)
      for (int c = 0; c < 2; ++c) {
        const float want = doc.samples[size_t((from + i) * 2 + c)];
        const float got = out.samples[size_t((at + i) * 2 + c)];
        if (std::abs(want - got) > kSampleTolerance) {
          ADD_FAILURE() << "frame " << i << ": " << got << " != " << want;
          ++bad;
        }
      }
  }
};

TEST_F(DeckPlaybackTest, PlayHandsOverTheWorkingFileAndPlaysFromTheCursorToTheEnd) {
  frmMainForm& w = win();
  const Sound doc = load(1);
  const QString stray = writeFile(w.folders.deck1() + "stray.wav", "old hand-over");
  const QString p = ed(1).TempDirectory();
  pos(1).setCurrentPosition(22050);
  w.BtnEnh20.Click();
  EXPECT_FALSE(QFile::exists(stray));
  EXPECT_EQ(w.TempFileName, p + ".wav");
  EXPECT_TRUE(QFile::exists(p + ".wav"));
  EXPECT_FALSE(QFile::exists(p));
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(0), 1);
  EXPECT_TRUE(w.TimerPosition.Enabled());
  expectButtons(1, false);
  expectButtons(2, true);
  play(240);
  EXPECT_NEAR(double(pos(1).CurrentPosition()), 22050 + 240 * 44.1, double(kFollowFrames));
  EXPECT_NEAR(double(w.TimeDisplay.Time()), 500 + 240, 80);
  play(400);
  // End of sound: dummy.wav in the player, P back, buttons enabled, cursor to 0.
  EXPECT_FALSE(w.TimerPosition.Enabled());
  expectGivenBack(1);
  expectButtons(1, true);
  EXPECT_EQ(pos(1).CurrentPosition(), 0);
  EXPECT_GT(w.Mp3play1().GetDuration(0), 0);
  EXPECT_NE(w.Mp3play1().GetDuration(0), 1000);  // dummy.wav, not the deck's sound
  expectHeard(heard(), doc, 22050, 22050);
}

TEST_F(DeckPlaybackTest, ASelectionPlaysFromTheCursorToItsEnd) {
  frmMainForm& w = win();
  const Sound doc = load(2);
  select(2, 11025, 33075);
  w.Button21.Click();
  play(700);
  EXPECT_FALSE(w.TimerPosition2.Enabled());
  EXPECT_EQ(pos(2).StartSelect(), 11025);
  EXPECT_EQ(pos(2).EndSelect(), 33075);
  EXPECT_EQ(w.s2, 250);  // the selection start in ms, shown on deck 2's time display
  expectHeard(heard(), doc, 11025, 22050);
}

TEST_F(DeckPlaybackTest, ASelectionToTheLastSampleIsPulledBack2000AndRestoredAtTheEnd) {
  frmMainForm& w = win();
  load(1);
  select(1, 22050, 44100);
  w.BtnEnh20.Click();
  EXPECT_EQ(pos(1).EndSelect(), 42100);
  play(700);
  EXPECT_FALSE(w.TimerPosition.Enabled());
  EXPECT_EQ(pos(1).EndSelect(), 44100);
  EXPECT_TRUE(w.deck(1).savedEnd.toString().isEmpty());

  // Stopped with "X": the shortened end stays until the next end of sound puts it back.
  w.BtnEnh20.Click();
  play(80);
  w.BtnEnh22.Click();
  EXPECT_EQ(pos(1).EndSelect(), 42100);
  EXPECT_EQ(w.deck(1).savedEnd.toLongLong(), 44100);
  expectGivenBack(1);
  expectButtons(1, true);
}

TEST_F(DeckPlaybackTest, StopRunsEveryStepAlsoWhenIdle) {
  frmMainForm& w = win();
  load(1);
  w.disable_buttons(w.deck(1));
  w.BtnEnh22.Click();
  expectButtons(1, true);
  EXPECT_FALSE(w.TimerPosition.Enabled());
  EXPECT_FALSE(w.Timer6.Enabled());
  expectGivenBack(1);
}

TEST_F(DeckPlaybackTest, BothDecksPlayTogetherAndStopInEitherOrder) {
  frmMainForm& w = win();
  load(1);
  load(2, 1.0, 2222.0);
  w.Button19.Click();
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(0), 1);
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(1), 1);
  play(120);
  const QString p1 = ed(1).TempDirectory();
  w.Button24.Click();  // deck 2's "X"
  EXPECT_TRUE(w.TimerPosition.Enabled());
  EXPECT_FALSE(w.TimerPosition2.Enabled());
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(0), 1);
  expectButtons(1, false);
  expectButtons(2, true);
  EXPECT_TRUE(QFile::exists(p1 + ".wav"));
  expectGivenBack(2);
  w.BtnEnh22.Click();
  expectButtons(1, true);
  expectGivenBack(1);
  // Stop both.
  w.Button19.Click();
  w.Button33.Click();
  EXPECT_FALSE(w.TimerPosition.Enabled());
  EXPECT_FALSE(w.TimerPosition2.Enabled());
}

TEST_F(DeckPlaybackTest, LoopsRepeatUntilStopped) {
  frmMainForm& w = win();
  const Sound doc = load(1);
  // Without a selection: the whole sound, over and over.
  w.BtnEnh21.Click();
  expectButtons(1, false);
  play(2600);
  EXPECT_TRUE(w.TimerPosition.Enabled());
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(0), 1);
  w.BtnEnh22.Click();
  EXPECT_NEAR(double(soundingFrames(heard())), 2.6 * 44100, 3000);
}

TEST_F(DeckPlaybackTest, LoopWithASelectionRepeatsTheRangeAndLoopBothStartsBothDecks) {
  frmMainForm& w = win();
  load(1);
  load(2);
  const QString stray1 = writeFile(w.folders.deck1() + "stray.wav", "1");
  const QString stray2 = writeFile(w.folders.deck2() + "stray.wav", "2");
  select(2, 0, 4410);
  w.Button22.Click();  // deck 2's loop purges deck 2's folder only
  EXPECT_TRUE(QFile::exists(stray1));
  EXPECT_FALSE(QFile::exists(stray2));
  play(1000);
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(1), 1);
  EXPECT_LE(w.Mp3play1().GetPosition(1), 100);  // still inside the looped range
  w.Button33.Click();
  w.Button32.Click();
  EXPECT_TRUE(w.TimerPosition.Enabled());
  EXPECT_TRUE(w.TimerPosition2.Enabled());
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(0), 1);
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(1), 1);
  w.Button33.Click();
}

TEST_F(DeckPlaybackTest, BpmOfAClickTrackAndNotAvailable) {
  frmMainForm& w = win();
  const QString clicks = tempPath("clicks.wav");
  ASSERT_TRUE(writeWav(clicks, clickTrack(120, 20.0)));
  ASSERT_EQ(ed(1).Open(clicks), 0);
  w.BtnEnh20.Click();
  ASSERT_TRUE(waitFor([&] { return !w.lblBPM.Caption().isEmpty(); }));
  ASSERT_TRUE(w.lblBPM.Caption().startsWith("BPM: "));
  EXPECT_NEAR(w.lblBPM.Caption().mid(5).toDouble(), 120, 2);
  EXPECT_EQ(w.lblBPM2.Caption(), "");
  Q_EMIT w.Mp3play1().BpmAvailable(1, 0.0f);
  EXPECT_EQ(w.lblBPM2.Caption(), "BPM: Not available");
  Q_EMIT w.Mp3play1().BpmAvailable(1, -3.0f);
  EXPECT_EQ(w.lblBPM2.Caption(), "BPM: Not available");
  EXPECT_EQ(frmMainForm::bpmText(119.83f), "BPM: 119.83");
  QLocale::setDefault(QLocale(QLocale::German));
  EXPECT_EQ(frmMainForm::bpmText(98.5f), "BPM: 98,5");
  QLocale::setDefault(QLocale::c());
}

TEST_F(DeckPlaybackTest, EmptyDecksIgnorePlayAndLoop) {
  frmMainForm& w = win();
  for (SMButton* b : {&w.BtnEnh20, &w.BtnEnh21, &w.Button21, &w.Button22, &w.Button19, &w.Button32}) b->Click();
  EXPECT_FALSE(w.TimerPosition.Enabled());
  EXPECT_FALSE(w.TimerPosition2.Enabled());
  expectButtons(1, true);
  expectButtons(2, true);
}

TEST_F(DeckPlaybackTest, ALoadFailureSaysSoAndXGivesTheNameBack) {
  frmMainForm& w = win();
  load(2);
  const QString p = ed(2).TempDirectory();
  ASSERT_EQ(w.Mp3play1().InitPlayers(1, nullptr), 1);  // player 1 is gone
  script().answerMsgBox(vbOK).answerMsgBox(vbOK);
  w.Button21.Click();
  EXPECT_EQ(script().last().text, "can't do it?");
  EXPECT_EQ(script().last().title, "Prundle");
  EXPECT_TRUE(QFile::exists(p + ".wav"));
  EXPECT_FALSE(w.TimerPosition2.Enabled());
  expectButtons(2, true);
  w.Button22.Click();  // the loop checks the load too
  EXPECT_FALSE(w.TimerPosition2.Enabled());
  expectButtons(2, true);
  w.Button24.Click();
  expectGivenBack(2);
}

TEST_F(DeckPlaybackTest, EdgeRangesPlayWithoutTrouble) {
  frmMainForm& w = win();
  // A whole selection shorter than the pull-back plays.
  const QString shortWav = tempPath("short.wav");
  ASSERT_TRUE(writeWav(shortWav, sine(440, 0.02, 44100, 2)));
  ASSERT_EQ(ed(1).Open(shortWav), 0);
  select(1, 0, pos(1).TotalSamples());
  w.BtnEnh20.Click();
  play(200);
  EXPECT_FALSE(w.TimerPosition.Enabled());
  // The cursor behind the selection's end: from the cursor to the end of the sound.
  load(2);
  select(2, 4410, 8820);
  pos(2).setCurrentPosition(22050);
  w.Button21.Click();
  play(400);
  EXPECT_TRUE(w.TimerPosition2.Enabled());
  play(200);
  EXPECT_FALSE(w.TimerPosition2.Enabled());
}

TEST_F(DeckPlaybackTest, AMissingDummyWavStopsSilently) {
  frmMainForm& w = win();
  load(1);
  w.BtnEnh20.Click();
  qputenv("SUITE_PROGRAM_DIR", tempPath("no-program").toUtf8());
  w.BtnEnh22.Click();
  expectButtons(1, true);
  expectGivenBack(1);
}

}  // namespace
}  // namespace overdub::test
