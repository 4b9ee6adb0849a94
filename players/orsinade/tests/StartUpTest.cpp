// Start-up, the window's frame and shut-down, and the player's error messages.
#include "OrsinadeFixture.h"

#include "players/orsinade/Declares.h"

#include <QApplication>
#include <QMouseEvent>

namespace orsinade::test {

namespace {
// Follows the window from its creation to its unloading, by the calls recorded on the audio
// controls, the messages shown and the state of its own controls. The first f() in a test runs the
// start-up, so forced failures and message answers are set before it. takeCalls() hands over what
// was recorded so far, and a later call sees only what came after. The drag helper sends mouse
// events straight to a control's widget, so the tests here need no real pointer.
const QString kNotCompatible =
    "One of the selected sound cards is not a DirectSound compatible sound card: choose another one";

// A press, a move by `delta` and a release of `button` on the control, as the mouse makes them.
void drag(Control& c, QPoint delta, Qt::MouseButton button) {
  QWidget* w = c.widget();
  const QPointF local(5, 5);
  const QPointF global = w->mapToGlobal(local);
  // The press and the moves carry the held button in the button state; the release carries an
  // empty state, as Qt reports it.
  QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  for (int step = 1; step <= 4; ++step) {
    // Four equal steps: a drag by (40, 30) moves 10 and 7.5 pixels at a time.
    const QPointF at = global + QPointF(delta) * step / 4;
    // The local position is worked out anew for each step, because the window may have moved under
    // the pointer since the last one.
    QMouseEvent move(QEvent::MouseMove, w->mapFromGlobal(at), at, Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  const QPointF end = global + QPointF(delta);
  QMouseEvent release(QEvent::MouseButtonRelease, w->mapFromGlobal(end), end, button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}
}  // namespace

TEST_F(OrsinadeTest, StartsThePlayersInOrderAndShowsAFreshWindow) {
  f();
  // The whole sequence is compared, so an added, missing or swapped call fails. Both triggers of
  // 90 are set while the position unit is 4, and the unit ends at 0.
  EXPECT_EQ(takeCalls(), (QStringList{"GetOutputDeviceCount()", "InitPlayers(7, 0, 0, 0, 0)", "Spectrum.Create(0)",
                                      "Spectrum.Create(1)", "Spectrum.Create(2)", "Spectrum.Show(0, -1)",
                                      "Spectrum.Show(1, -1)", "Spectrum.Show(2, -1)", "PreparePlayer(2)",
                                      "Fader.Init(0, 0, 1)", "PositionUnit(4)", "SetPositionTrigger(0, 0, 90)",
                                      "SetPositionTrigger(1, 0, 90)", "PositionUnit(0)"}));
  EXPECT_TRUE(f().Visible());
  EXPECT_EQ(f().Caption(), "Orsinade Tune Player");
  EXPECT_EQ(f().Height(), 9240);
  EXPECT_EQ(f().GSlider_Vol1.Value(), 100);
  EXPECT_EQ(f().GSlider_Vol2.Value(), 100);
  for (int d : {0, 1}) {
    Deck k = f().deck(d);
    EXPECT_EQ(k.percent.Caption(), "0%");
    EXPECT_EQ(k.length.Caption(), "(00:00:000)");
    EXPECT_EQ(k.title.Caption(), "(Empty)");
    EXPECT_FALSE(k.effects.Enabled());
  }
  EXPECT_EQ(f().Button5.Caption(), "<<<- Auto Fade Mode ->>>");
  EXPECT_TRUE(f().PlayList1.Visible());
  EXPECT_EQ(djc().GetPlayerStatus(6), 0);  // seven players made
  EXPECT_TRUE(script().shown().empty());
  // The fade time reaches the fader at the first tick of its timer.
  TestClock::advance(2500);
  // All three fade times get the same value; the order 1, 3, 2 is part of the check.
  EXPECT_EQ(takeCalls("Fader.FadeTime"),
            (QStringList{"Fader.FadeTime1(17000)", "Fader.FadeTime3(17000)", "Fader.FadeTime2(17000)"}));
}

TEST_F(OrsinadeTest, NoSoundCardSaysSoAndNeverShowsTheWindow) {
  // Must come before f(), which already looks for the devices.
  audio::forceNoOutputDevices(true);
  script().answerMsgBox(vbOK);
  f();
  EXPECT_EQ(script().last().text, "No sound card detected - the program cannot execute.");
  EXPECT_EQ(script().last().title, "Orsinade");
  EXPECT_EQ(script().last().buttons, vbOKOnly);
  EXPECT_FALSE(f().Loaded());
  EXPECT_TRUE(takeCalls("InitPlayers").isEmpty());
  // InitPlayers was not called, so even player 0 doesn't exist.
  EXPECT_EQ(djc().GetPlayerStatus(0), player::ErrInvalidPlayer);
}

TEST_F(OrsinadeTest, IncompatibleCardIsTriedAgainAtMostThreeTimes) {
  {
    SCOPED_TRACE("once: one message, then a normal start");
    // The last argument is how often the call fails: 1 for once, -1 for every time.
    player::Amp3dj::injectFailure("InitPlayers", player::ErrSoundCardNotCompatible, 1);
    script().answerMsgBox(vbOK);
    f();
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().last().text, kNotCompatible);
    EXPECT_EQ(script().last().icon, vbExclamation);
    // The failed call and the one that worked.
    EXPECT_EQ(takeCalls("InitPlayers").size(), 2);
    EXPECT_EQ(djc().GetPlayerStatus(0), 0);
    EXPECT_TRUE(f().Visible());
  }
  // Drops the window so that the next f() starts up afresh; the shown messages are cleared for the
  // count below.
  form_.reset();
  script().clearShown();
  {
    SCOPED_TRACE("for ever: three messages, then the window without players");
    player::Amp3dj::injectFailure("InitPlayers", player::ErrSoundCardNotCompatible, -1);
    script().answerMsgBox(vbOK).answerMsgBox(vbOK).answerMsgBox(vbOK);
    f();
    EXPECT_EQ(script().shown().size(), 3u);
    EXPECT_EQ(takeCalls("InitPlayers").size(), 3);
    EXPECT_TRUE(takeCalls("Fader.Init").isEmpty());
    EXPECT_TRUE(f().Visible());
    EXPECT_EQ(djc().GetPlayerStatus(0), player::ErrInvalidPlayer);
    // Every later call gives -1 and nothing breaks: play, stop (its message), the timer.
    f().BtnPlay1.Click();
    // Queued only now, since play on a missing player shows no message and stop does.
    script().answerMsgBox(vbOK);
    f().BtnStop1.Click();
    EXPECT_EQ(script().last().text, "Invalid player");
    TestClock::advance(1000);
  }
}

TEST_F(OrsinadeTest, PlayerErrorTexts) {
  struct Case {
    int16_t code;
    QString text;  // "" = nothing shown
  };
  // Some negative codes are silent too (-35, -48), as are zero and positive ones; -100 still has a
  // text, -101 has none.
  const Case cases[] = {{-20, "No sound loaded"}, {-22, kNotCompatible}, {-100, "Unknown error"},
                        {-46, "Cannot fade: both players are already playing"},
                        {-35, ""}, {-48, ""}, {0, ""}, {5, ""}, {-101, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    script().clearShown();
    if (!c.text.isEmpty()) script().answerMsgBox(vbOK);
    ShowPlayerError(c.code);
    if (c.text.isEmpty()) {
      EXPECT_TRUE(script().shown().empty());
      continue;
    }
    // Stops here if no message came, because the checks below read the last one.
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().last().text, c.text);
    EXPECT_EQ(script().last().title, "Error");
    EXPECT_EQ(script().last().icon, vbExclamation);
    EXPECT_EQ(script().last().buttons, vbOKOnly);
  }
}

TEST_F(OrsinadeTest, LeftDragOnTheTitleMovesTheWindowOtherButtonsDoNot) {
  // 1500 twips are exactly 100 pixels at 15 twips each, so no rounding blurs the sums below.
  f().Move(1500, 1500);
  const int left = f().Left(), top = f().Top();
  drag(f().Label8, QPoint(40, 30), Qt::LeftButton);  // a deck label is not a drag surface
  EXPECT_EQ(f().Left(), left);
  drag(f().Label1, QPoint(40, 30), Qt::RightButton);
  EXPECT_EQ(f().Left(), left);
  EXPECT_EQ(f().Top(), top);
  drag(f().Label1, QPoint(40, 30), Qt::LeftButton);
  // 40 pixels at 15 twips each: 600 twips to the right.
  EXPECT_EQ(f().Left(), left + 40 * 15);
  EXPECT_EQ(f().Top(), top + 30 * 15);
  drag(f().Label8a, QPoint(-20, 0), Qt::LeftButton);
  // Counted from the first position: 40 pixels right, then 20 back.
  EXPECT_EQ(f().Left(), left + 20 * 15);
}

TEST_F(OrsinadeTest, HeightToggleAndMinimise) {
  EXPECT_EQ(f().Height(), 9240);
  f().Button4.Click();
  EXPECT_EQ(f().Button4.Caption(), "+");
  // 3740 / 15 is 249.33, no whole number of pixels, so the height may be off by up to one pixel.
  EXPECT_NEAR(f().Height(), 3740, 15);  // whole pixels
  EXPECT_EQ(f().Frame1.Height(), 2655);
  EXPECT_EQ(f().Frame2.Height(), 2655);
  EXPECT_EQ(f().GSlider17.Height(), 2100);
  f().Button4.Click();
  EXPECT_EQ(f().Button4.Caption(), "-");
  // Unfolding goes to 9315, not to the 9240 of the start; both are whole pixels (621 and 616).
  EXPECT_EQ(f().Height(), 9315);
  EXPECT_EQ(f().Frame1.Height(), 5775);
  EXPECT_EQ(f().GSlider17.Height(), 5340);
  // The caption is what the button goes by: with neither "+" nor "-" a click changes nothing.
  f().Button4.setCaption("?");
  f().Button4.Click();
  EXPECT_EQ(f().Height(), 9315);
  f().Button2a.Click();
  EXPECT_EQ(f().WindowState(), vbMinimized);
}

TEST_F(OrsinadeTest, QuitWhileBothDecksPlayStopsEverythingAndLeavesNoPicture) {
  addSongs({song("a.wav", 3), song("b.wav", 3, 660)});
  loadDeck(0, 0);
  loadDeck(1, 1);
  f().BtnPlay1.Click();
  f().BtnPlay2.Click();
  advance(200);
  ASSERT_EQ(djc().GetPlayerStatus(0), 1);
  ASSERT_EQ(djc().GetPlayerStatus(1), 1);
  // An empty file in the picture's place, to see that quitting deletes it.
  QFile picture(scratchPicture());
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.close();
  // Throws away the calls made by start-up, loading and play, so that only those of the quit are
  // compared.
  takeCalls();
  f().Button1.Click();
  EXPECT_FALSE(f().Loaded());
  // Players 0, 1 and 2 are stopped before the fader is closed; other calls are filtered out.
  EXPECT_EQ(takeCalls().filter(QRegularExpression("^(StopSound|Fader\\.Close)")),
            (QStringList{"StopSound(0)", "StopSound(1)", "StopSound(2)", "Fader.Close()"}));
  // The players can still be asked after the window is unloaded: status 1 while playing has become
  // 3.
  EXPECT_EQ(djc().GetPlayerStatus(0), 3);
  EXPECT_EQ(djc().GetPlayerStatus(1), 3);
  EXPECT_FALSE(QFile::exists(scratchPicture()));
}

}  // namespace orsinade::test
