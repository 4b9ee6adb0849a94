// Fading from the window: the fade time, Fade Now heard in the output, and automatic fading.
#include "OrsinadeFixture.h"

#include <QSlider>

namespace orsinade::test {

namespace {
// The paths loaded into each deck, in order, as "0 c.wav".
QStringList deckLoads(const QStringList& calls) {
  QStringList out;
  for (const QString& c : calls) {
    if (!c.startsWith("LoadSound(")) continue;
    const QString player = c.section('(', 1).section(',', 0, 0);
    out << player + " " + c.section('/', -1).chopped(1);
  }
  return out;
}
}  // namespace

TEST_F(OrsinadeTest, FadeSliderWritesTheThreeTimes) {
  f();
  takeCalls();
  static_cast<QSlider*>(f().GSlider17.widget())->setValue(12);  // the user moves it
  EXPECT_EQ(takeCalls("Fader.FadeTime"),
            (QStringList{"Fader.FadeTime1(12000)", "Fader.FadeTime3(12000)", "Fader.FadeTime2(12000)"}));
  TestClock::advance(2500);
  EXPECT_EQ(takeCalls("Fader.FadeTime").size(), 3);
  // Halves go to the even thousandth; "Fader Setting" puts it back at 17.
  f().GSlider17.setValue(12.0005);
  EXPECT_EQ(takeCalls("Fader.FadeTime1"), QStringList{"Fader.FadeTime1(12000)"});
  f().Label20.Click();
  EXPECT_EQ(f().GSlider17.Value(), 17);
  EXPECT_EQ(takeCalls("Fader.FadeTime1"), QStringList{"Fader.FadeTime1(17000)"});
}

TEST_F(OrsinadeTest, FadeNowCrossFadesTheDecksInTheOutput) {
  addSongs({song("a.wav", 9, 440), song("b.wav", 9, 660)});
  f().GSlider17.setValue(5);
  loadDeck(0, 0);
  loadDeck(1, 1);
  f().BtnPlay1.Click();
  advance(500);
  f().BtnStartFading.Click();
  advance(2500);
  // Half-way the deck sliders show the volumes heard.
  EXPECT_NEAR(f().GSlider_Vol1.Value(), 50, 3);
  EXPECT_NEAR(f().GSlider_Vol2.Value(), 50, 3);
  advance(3000);
  EXPECT_EQ(djc().GetPlayerStatus(0), 3);
  EXPECT_EQ(djc().GetVolume(0), 100);
  EXPECT_EQ(f().GSlider_Vol1.Value(), 100);
  EXPECT_EQ(f().GSlider_Vol2.Value(), 100);
  EXPECT_EQ(f().Label8.Caption(), "0%");  // the fader ended A's sound
  const Sound out = heard();
  auto level = [&](double at, double hz) { return toneAmplitude(slice(out, int64_t(at * 44100), 4410), 44100, hz); };
  EXPECT_NEAR(level(0.3, 440), 0.5, 0.03);
  EXPECT_LT(level(0.3, 660), 0.01);
  EXPECT_NEAR(level(2.95, 440), 0.25, 0.04);
  EXPECT_NEAR(level(2.95, 660), 0.25, 0.04);
  EXPECT_LT(level(5.7, 440), 0.01);
  EXPECT_NEAR(level(5.7, 660), 0.5, 0.03);
}

TEST_F(OrsinadeTest, FadeNowRefusals) {
  addSongs({song("a.wav", 6), song("b.wav", 6)});
  script().answerMsgBox(vbOK);
  f().BtnStartFading.Click();
  EXPECT_EQ(script().last().text, "Cannot fade player A: no playlist loaded");
  loadDeck(0, 0);
  loadDeck(1, 1);
  f().BtnPlay1.Click();
  f().BtnPlay2.Click();
  script().answerMsgBox(vbOK);
  f().BtnStartFading.Click();
  EXPECT_EQ(script().last().text, "Cannot fade: both players are already playing");
}

TEST_F(OrsinadeTest, AutoFadingWalksTheListAndWraps) {
  QStringList songs;
  for (const char* n : {"s0.wav", "s1.wav", "s2.wav", "s3.wav", "s4.wav"}) songs << song(n, 2);
  addSongs(songs);
  f().GSlider17.setValue(5);  // longer than the songs: each starts as the other ends
  takeCalls();
  f().Button5.Click();
  EXPECT_EQ(f().Button5.Caption(), "<<- Stop Auto Fade Mode ->>");
  EXPECT_TRUE(f().wants_auto);
  EXPECT_EQ(f().where_am_i, 1);
  EXPECT_EQ(f().Label10.Caption(), "s0");
  EXPECT_EQ(f().Label10b.Caption(), "s1");
  // The manual controls are locked.
  EXPECT_FALSE(f().BtnLoadDeckA.Visible());
  EXPECT_FALSE(f().Command2.Visible());
  EXPECT_TRUE(f().BtnRew1.Visible());
  EXPECT_TRUE(f().BtnForw2.Visible());
  EXPECT_FALSE(f().BtnPlay1.Enabled());
  EXPECT_FALSE(f().BtnStop2.Enabled());
  EXPECT_FALSE(f().BtnEnh1.Enabled());
  EXPECT_TRUE(f().BtnPause1.Enabled());
  advance(10300);
  EXPECT_EQ(deckLoads(takeCalls()), (QStringList{"0 s0.wav", "1 s1.wav", "0 s2.wav", "1 s3.wav", "0 s4.wav",
                                                 "1 s0.wav", "0 s1.wav"}));
  EXPECT_TRUE(f().wants_auto);
  // Switching off stops both decks and gives the buttons back.
  f().Button5.Click();
  EXPECT_EQ(f().Button5.Caption(), "<<<- Auto Fade Mode ->>>");
  EXPECT_FALSE(f().wants_auto);
  EXPECT_NE(djc().GetPlayerStatus(0), 1);
  EXPECT_NE(djc().GetPlayerStatus(1), 1);
  EXPECT_TRUE(f().BtnLoadDeckB.Visible());
  EXPECT_TRUE(f().Command1.Visible());
  EXPECT_FALSE(f().BtnRew2.Visible());
  EXPECT_TRUE(f().BtnPlay2.Enabled());
  EXPECT_TRUE(f().BtnEnh1.Enabled());
}

TEST_F(OrsinadeTest, AutoFadingWithTwoItemsRunsOn) {
  addSongs({song("x.wav", 2), song("y.wav", 2)});
  f().GSlider17.setValue(5);
  takeCalls();
  f().Button5.Click();
  advance(8300);
  EXPECT_EQ(deckLoads(takeCalls()),
            (QStringList{"0 x.wav", "1 y.wav", "0 x.wav", "1 y.wav", "0 x.wav", "1 y.wav"}));
  EXPECT_EQ(djc().GetPlayerStatus(0) == 1 || djc().GetPlayerStatus(1) == 1, true);
}

TEST_F(OrsinadeTest, AutoFadingWithAnEmptyListFailsThenStopsThenStarts) {
  f();
  takeCalls();
  f().Button5.Click();
  EXPECT_EQ(f().Button5.Caption(), "<< Auto Fade Mode >>");
  EXPECT_FALSE(f().wants_auto);
  EXPECT_TRUE(f().BtnLoadDeckA.Visible());
  EXPECT_TRUE(takeCalls("LoadSound").isEmpty());
  f().Button5.Click();
  EXPECT_EQ(f().Button5.Caption(), "<<<- Auto Fade Mode ->>>");
  EXPECT_EQ(takeCalls("StopSound"), (QStringList{"StopSound(0)", "StopSound(1)"}));
  addSongs({song("x.wav", 2), song("y.wav", 2)});
  f().Button5.Click();
  EXPECT_TRUE(f().wants_auto);
  // With one item the start fails after loading deck A.
  form_.reset();
  addSongs({song("only.wav", 2)});
  takeCalls();
  f().Button5.Click();
  EXPECT_EQ(f().Button5.Caption(), "<< Auto Fade Mode >>");
  EXPECT_EQ(deckLoads(takeCalls()), QStringList{"0 only.wav"});
}

TEST_F(OrsinadeTest, AutoFadingAfterRemovingLinesGoesBackToTheTop) {
  QStringList songs;
  for (const char* n : {"s0.wav", "s1.wav", "s2.wav", "s3.wav", "s4.wav"}) songs << song(n, 2);
  addSongs(songs);
  f().GSlider17.setValue(5);
  f().Button5.Click();
  for (int line : {4, 3, 2}) {  // the next position (2) is now past the end
    f().PlayList1.setListIndex(line);
    f().BtnRemPL1.Click();
  }
  takeCalls();
  advance(2300);
  EXPECT_EQ(deckLoads(takeCalls()), QStringList{"0 s0.wav"});
  EXPECT_EQ(f().where_am_i, 0);
  // Emptied while it runs: a finishing deck loads nothing and the mode stays on.
  f().PlayList1.setListIndex(0);
  f().BtnRemPL1.Click();
  f().PlayList1.setListIndex(0);
  f().BtnRemPL1.Click();
  takeCalls();
  advance(4300);
  EXPECT_TRUE(deckLoads(takeCalls()).isEmpty());
  EXPECT_TRUE(f().wants_auto);
}

}  // namespace orsinade::test
