// The decks: loading, transport, the player's events and the position timer.
#include "OrsinadeFixture.h"

namespace orsinade::test {

// Adding songs leaves no line selected in the playlist, which is the state both load buttons have
// to refuse.
TEST_F(OrsinadeTest, LoadInDeckNeedsASelectedLine) {
  addSongs({song("a.wav", 3)});
  for (CommandButton* b : {&f().BtnLoadDeckA, static_cast<CommandButton*>(&f().Command1)}) {
    // The answer must be waiting before the click, because the click itself opens the message box.
    script().answerMsgBox(vbOK);
    b->Click();
    EXPECT_EQ(script().last().text, "You must select a file from the playlist!");
    EXPECT_EQ(script().last().title, "Orsinade");
  }
  EXPECT_EQ(f().Label10.Caption(), "(Empty)");
  EXPECT_TRUE(takeCalls("LoadSound").isEmpty());
}

TEST_F(OrsinadeTest, LoadingIntoAPlayingDeckLeavesTheNewSongStopped) {
  addSongs({song("one.wav", 3), song("two.wav", 2)});
  loadDeck(1, 0);
  EXPECT_EQ(f().Label10b.Caption(), "one");
  EXPECT_EQ(f().Label9b.Caption(), "[00:03:000]");
  EXPECT_TRUE(f().BtnEffects2.Enabled());
  EXPECT_FALSE(f().BtnEffects1.Enabled());
  f().BtnPlay2.Click();
  // 600 of the 3000 ms are played, so the old song is neither finished nor at 0 when the second
  // load replaces it.
  advance(600);
  ASSERT_EQ(djc().GetPlayerStatus(1), 1);
  f().PlayList1.setListIndex(1);
  f().Command2.Click();
  // The queued player events must be delivered before the status, labels and position are
  // compared.
  settle();
  EXPECT_EQ(djc().GetPlayerStatus(1), 3);
  EXPECT_EQ(f().Label10b.Caption(), "two");
  EXPECT_EQ(f().Label9b.Caption(), "[00:02:000]");
  EXPECT_EQ(f().Label8b.Caption(), "0%");
  djc().setPositionUnit(player::Amp3dj::UnitMilliseconds);
  EXPECT_EQ(djc().GetPosition(1), 0);
}

TEST_F(OrsinadeTest, PlayAndPauseFollowTheStatus) {
  addSongs({song("a.wav", 5)});
  struct Case {
    int status;
    QString play, pause;  // the call each button makes ("" none)
  };
  // Status 0 is an empty deck, 1 playing, 2 paused and 3 stopped. The empty case has to come
  // first: once a song is loaded the deck does not return to 0 here.
  const Case cases[] = {{0, "", ""}, {1, "", "PauseSound(0)"}, {2, "ResumeSound(0)", "ResumeSound(0)"},
                        {3, "PlaySound(0)", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The status is set up again for each button, since a click can change it. With status 2, for
    // example, the play button resumes the song, so it must be paused again before the pause
    // button is tried.
    for (bool pause : {false, true}) {
      if (c.status > 0 && djc().GetPlayerStatus(0) == 0) loadDeck(0, 0);
      if (c.status == 1 || c.status == 2) djc().PlaySound(0);
      if (c.status == 2) djc().PauseSound(0);
      if (c.status == 3) djc().StopSound(0);
      ASSERT_EQ(djc().GetPlayerStatus(0), c.status);
      // Drops the calls made while setting up, so that only those of the click are compared.
      takeCalls();
      (pause ? f().BtnPause1 : f().BtnPlay1).Click();
      const QStringList made = takeCalls().filter(QRegularExpression("^(Play|Pause|Resume)Sound"));
      const QString expected = pause ? c.pause : c.play;
      EXPECT_EQ(made, expected.isEmpty() ? QStringList{} : QStringList{expected}) << (pause ? "pause" : "play");
    }
  }
}

TEST_F(OrsinadeTest, TimerShowsPlayingAndPausedDecksOnly) {
  addSongs({song("a.wav", 4), song("b.wav", 4, 660)});
  loadDeck(0, 0);
  loadDeck(1, 1);
  f().BtnPlay2.Click();
  advance(1000);
  // One of four seconds has played, hence 25%.
  EXPECT_EQ(f().Label8b.Caption(), "25%");
  EXPECT_EQ(f().GSlider2.Value(), 25);
  EXPECT_EQ(djc().PositionUnit(), 0);  // milliseconds between ticks
  f().BtnPause2.Click();
  advance(1500);
  EXPECT_EQ(f().Label8b.Caption(), "25%");
  // A stopped deck keeps what its label shows.
  f().Label8.setCaption("x");
  advance(1000);
  EXPECT_EQ(f().Label8.Caption(), "x");
  f().BtnStop2.Click();
  // The clock stands still here, so the 0% comes from the player's stop event and not from a timer
  // tick.
  settle();
  EXPECT_EQ(f().Label8b.Caption(), "0%");
  EXPECT_EQ(f().GSlider2.Value(), 0);
  advance(600);
  EXPECT_EQ(f().Label8b.Caption(), "0%");
}

TEST_F(OrsinadeTest, EndOfASongShowsZeroAndStopsThere) {
  addSongs({song("a.wav", 1)});
  loadDeck(0, 0);
  f().BtnPlay1.Click();
  // Runs 300 ms past the end of the one-second song.
  advance(1300);
  EXPECT_EQ(djc().GetPlayerStatus(0), 3);
  EXPECT_EQ(f().Label8.Caption(), "0%");
}

TEST_F(OrsinadeTest, BpmTexts) {
  f();
  struct Case {
    float bpm;
    QString text;
  };
  QLocale locale;
  // Whole numbers show no decimals, and 99.123456 is rounded to five: 99.12346. The separator
  // follows the locale.
  const Case cases[] = {{0.0f, "BPM: Not available"},
                        {128.0f, "BPM: 128"},
                        {127.25f, "BPM: 127" + locale.decimalPoint() + "25"},
                        {99.123456f, "BPM: 99" + locale.decimalPoint() + "12346"}};
  for (const Case& c : cases) {
    emit djc().BpmAvailable(1, c.bpm);
    EXPECT_EQ(f().LabelBPM2.Caption(), c.text);
  }
  // The events named deck 1 only, so the other deck keeps its starting text.
  EXPECT_EQ(f().LabelBPM1.Caption(), " BPM");
}

TEST_F(OrsinadeTest, BpmOfASilentSongAndOfAClickTrack) {
  const QString quiet = tempPath("music/quiet.wav"), clicks = tempPath("music/clicks.wav");
  ASSERT_TRUE(writeWav(quiet, silence(6)));
  ASSERT_TRUE(writeWav(clicks, clickTrack(128, 20)));
  addSongs({quiet, clicks});
  loadDeck(0, 0);
  loadDeck(1, 1);
  // The tempo is worked out off this thread, and its result still has to be delivered by settle().
  // The starting text " BPM" serves as the sign that no result has come yet.
  ASSERT_TRUE(waitFor([&] {
    settle();
    return f().LabelBPM1.Caption() != " BPM" && f().LabelBPM2.Caption() != " BPM";
  }));
  EXPECT_EQ(f().LabelBPM1.Caption(), "BPM: Not available");
  const QString b = f().LabelBPM2.Caption();
  ASSERT_TRUE(b.startsWith("BPM: ")) << b.toStdString();
  EXPECT_NEAR(QLocale().toDouble(b.mid(5)), 128.0, 1.5) << b.toStdString();
}

TEST_F(OrsinadeTest, VolumeEventsMoveTheDeckSliderWithoutCallingThePlayer) {
  f();
  takeCalls();
  // Halves go to the even number: 37.5 shows 38, but 36.5 shows 36.
  const std::pair<float, int> cases[] = {{37.4f, 37}, {37.5f, 38}, {36.5f, 36}, {0.2f, 0}};
  for (auto [volume, shown] : cases) {
    emit djc().VolumeChanging(0, volume);
    EXPECT_EQ(f().GSlider_Vol1.Value(), shown) << volume;
  }
  djc().SetVolume(1, 64);
  // This event carries no volume, so the slider's 64 has to be read back from the player.
  emit djc().VolumeSettled2(1);
  EXPECT_EQ(f().GSlider_Vol2.Value(), 64);
  // The one SetVolume is the test's own. A slider moved by an event must not send its value back.
  EXPECT_EQ(takeCalls("SetVolume"), QStringList{"SetVolume(1, 64)"});
}

TEST_F(OrsinadeTest, RefusedSongKeepsTheOldTitle) {
  const QString broken = tempPath("music/broken.wav");
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF not really a sound");
  }
  addSongs({song("good.wav"), broken});
  loadDeck(0, 0);
  script().answerMsgBox(vbOK);
  // The failed load comes after a good one, so a title cleared or replaced too early would show.
  loadDeck(0, 1);
  EXPECT_EQ(script().last().text, "Invalid file");
  EXPECT_EQ(f().Label10.Caption(), "good");
}

TEST_F(OrsinadeTest, StepButtonsReportAnEmptyDeck) {
  f();
  script().answerMsgBox(vbOK);
  f().BtnForw1.Click();
  EXPECT_EQ(script().last().text, "No sound loaded");
}

}  // namespace orsinade::test
