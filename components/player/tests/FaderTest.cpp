// The cross-fader: its refusals, the fade heard in the output, its volume events and the chain
// it runs on the position triggers.
#include "components/player/tests/PlayerFixture.h"

#include <QRegularExpression>
#include <algorithm>

namespace player::test {
namespace {

class FaderTest : public PlayerTest {
protected:
  // Deck A (player 0) a 440 Hz tone, deck B (player 1) a 660 Hz tone; triggers at 90 %.
  void SetUp() override {
    PlayerTest::SetUp();
    amp();
    QObject::connect(amp_.get(), &Amp3dj::VolumeChanging, [this](short p, float v) { volumes_[p] << v; });
    QObject::connect(amp_.get(), &Amp3dj::VolumeSettled1, [this](short p) { events_ << QString("Settled1 %1").arg(p); });
    QObject::connect(amp_.get(), &Amp3dj::VolumeSettled2, [this](short p) { events_ << QString("Settled2 %1").arg(p); });
    amp().setPositionUnit(Amp3dj::UnitPercent);
    ASSERT_EQ(amp().SetPositionTrigger(0, 0, 90), 0);
    ASSERT_EQ(amp().SetPositionTrigger(1, 0, 90), 0);
    amp().setPositionUnit(Amp3dj::UnitMilliseconds);
  }
  FaderObject& fader() { return amp().Fader(); }
  void times(int16_t ms) {
    fader().setFadeTime1(ms);
    fader().setFadeTime2(ms);
    fader().setFadeTime3(ms);
  }
  void load(int16_t p, double seconds, const QString& name) {
    ASSERT_EQ(amp().LoadSound(p, fixture(sine(p == 0 ? 440 : 660, seconds, 44100, 1, 0.5), name)), 0);
  }
  // Runs on in 10 ms steps (the control polls about that often).
  void run(int ms) {
    for (int i = 0; i < ms; i += 10) advance(10);
  }
  QList<float> volumes_[16];
};

TEST_F(FaderTest, RefusesWhatItCannotFade) {
  EXPECT_EQ(fader().FadeNow(), ErrFaderNotReady);
  EXPECT_EQ(fader().Init(0, 0, 0), ErrFadeSamePlayer);
  EXPECT_EQ(fader().Init(0, 0, 5), ErrInvalidPlayer);
  ASSERT_EQ(fader().Init(0, 0, 1), 0);
  times(2000);
  EXPECT_EQ(fader().FadeNow(), ErrFadeNoPlaylistA);  // nothing loaded
  load(0, 5, "a.wav");
  ASSERT_EQ(amp().PlaySound(0), 0);
  EXPECT_EQ(fader().FadeNow(), ErrFadeNoPlaylistB);
  load(1, 1.5, "short.wav");
  EXPECT_EQ(fader().FadeNow(), ErrFadeSongTooShort);
  load(1, 5, "b.wav");
  ASSERT_EQ(amp().PlaySound(1), 0);
  EXPECT_EQ(fader().FadeNow(), ErrFadeBothPlaying);
  ASSERT_EQ(amp().StopSound(1), 0);
  // B playing, A without a sound.
  ASSERT_EQ(amp().CloseSound(0), 0);
  ASSERT_EQ(amp().PlaySound(1), 0);
  EXPECT_EQ(fader().FadeNow(), ErrFadeNoPlaylistA);
  EXPECT_EQ(fader().Close(), 0);
  EXPECT_EQ(fader().FadeNow(), ErrFaderNotReady);
}

TEST_F(FaderTest, CrossFadeIsHeardAndEndsWithTheOutgoingDeckStopped) {
  ASSERT_EQ(fader().Init(0, 0, 1), 0);
  times(2000);
  load(0, 8, "a.wav");
  load(1, 8, "b.wav");
  ASSERT_EQ(amp().SetVolume(0, 80), 0);
  ASSERT_EQ(amp().PlaySound(0), 0);
  run(500);
  takeEvents();
  ASSERT_EQ(fader().FadeNow(), 0);
  run(2600);
  const QStringList events = takeEvents();
  EXPECT_EQ(events.filter(QRegularExpression("^(Playing|Done|Settled)")),
            (QStringList{"Playing 1", "Settled1 0", "Done 0", "Settled2 1"}));
  EXPECT_EQ(amp().GetPlayerStatus(0), 3);
  EXPECT_EQ(amp().GetPlayerStatus(1), 1);
  EXPECT_EQ(amp().GetVolume(0), 80);
  EXPECT_EQ(done_[0], 1);
  // The volume events: bounded in number, B rising to 100, A falling from 80.
  EXPECT_LE(volumes_[1].size(), 2000 / 50 + 2);
  EXPECT_GE(volumes_[1].size(), 10);
  EXPECT_TRUE(std::is_sorted(volumes_[1].begin(), volumes_[1].end()));
  EXPECT_TRUE(std::is_sorted(volumes_[0].rbegin(), volumes_[0].rend()));
  EXPECT_NEAR(volumes_[0].first(), 80, 5);

  // What was heard, window by window: A's tone falls, B's rises, over the two seconds.
  const Sound out = heard();
  auto level = [&](double from, double hz) { return toneAmplitude(slice(out, int64_t(from * 44100), 4410), 44100, hz); };
  EXPECT_NEAR(level(0.3, 440), 0.4, 0.03);
  EXPECT_LT(level(0.3, 660), 0.01);
  double lastA = 1, lastB = 0;
  for (double t = 0.6; t < 2.4; t += 0.2) {
    const double a = level(t, 440), b = level(t, 660);
    EXPECT_LE(a, lastA + 0.01) << t;
    EXPECT_GE(b, lastB - 0.01) << t;
    lastA = a;
    lastB = b;
  }
  EXPECT_NEAR(level(1.45, 440), 0.2, 0.05);  // half-way: half of A's 0.4
  EXPECT_NEAR(level(1.45, 660), 0.25, 0.05);
  EXPECT_LT(level(2.7, 440), 0.01);
  EXPECT_NEAR(level(2.7, 660), 0.5, 0.03);
}

TEST_F(FaderTest, WithNeitherPlayingDeckAStartsAndTheChainRunsOnTheTriggers) {
  ASSERT_EQ(fader().Init(0, 0, 1), 0);
  times(1000);
  load(0, 3, "a.wav");
  load(1, 3, "b.wav");
  takeEvents();
  ASSERT_EQ(fader().FadeNow(), 0);
  EXPECT_EQ(amp().GetPlayerStatus(0), 1);
  EXPECT_EQ(amp().GetPlayerStatus(1), 3);
  run(2600);  // A passes 90 % at 2.7 s
  EXPECT_EQ(amp().GetPlayerStatus(1), 3);
  run(200);
  EXPECT_EQ(amp().GetPlayerStatus(1), 1);
  run(400);  // A ends by itself during its fade
  EXPECT_EQ(amp().GetPlayerStatus(0), 3);
  EXPECT_EQ(done_[0], 1);
  load(0, 3, "a2.wav");  // the next song for deck A
  run(2400);  // B passes 90 % at 2.7 s of its own
  EXPECT_EQ(amp().GetPlayerStatus(0), 1);
  EXPECT_EQ(takeEvents().filter(QRegularExpression("^(Playing|Done)")),
            (QStringList{"Playing 0", "Playing 1", "Done 0", "Playing 0"}));
}

TEST_F(FaderTest, SongShorterThanTheMixingTimeStartsWhenThePlayingOneEnds) {
  ASSERT_EQ(fader().Init(0, 0, 1), 0);
  times(3000);
  load(0, 4, "a.wav");
  load(1, 2, "short.wav");
  ASSERT_EQ(fader().FadeNow(), 0);
  run(3900);
  EXPECT_EQ(amp().GetPlayerStatus(1), 3);  // no fade into it
  run(200);
  EXPECT_EQ(amp().GetPlayerStatus(0), 3);
  EXPECT_EQ(amp().GetPlayerStatus(1), 1);  // started as A ended
}

TEST_F(FaderTest, StoppingBothDecksDisarmsTheChain) {
  ASSERT_EQ(fader().Init(0, 0, 1), 0);
  times(1000);
  load(0, 3, "a.wav");
  load(1, 3, "b.wav");
  ASSERT_EQ(fader().FadeNow(), 0);
  ASSERT_TRUE(fader().armed());
  amp().StopSound(0);
  amp().StopSound(1);
  EXPECT_FALSE(fader().armed());
  ASSERT_EQ(amp().PlaySound(0), 0);
  run(3200);
  EXPECT_EQ(amp().GetPlayerStatus(1), 3);
}

TEST_F(FaderTest, TriggersTakeTheUnitCurrentAtTheCall) {
  EXPECT_EQ(amp().SetPositionTrigger(0, 0, 50), ErrTriggerExists);
  amp().setPositionUnit(Amp3dj::UnitPercent);
  EXPECT_EQ(amp().SetPositionTrigger(1, 1, 500), ErrOutOfRange);
  amp().setPositionUnit(Amp3dj::UnitMilliseconds);
  ASSERT_EQ(amp().SetPositionTrigger(1, 1, 1000), 0);  // one second into deck B's song
  ASSERT_EQ(fader().Init(0, 0, 1), 0);
  times(500);
  load(0, 3, "a.wav");
  load(1, 10, "b.wav");
  ASSERT_EQ(fader().FadeNow(), 0);
  run(2800);  // A's 90 % at 2.7 s: B comes in
  EXPECT_EQ(amp().GetPlayerStatus(1), 1);
  run(400);
  load(0, 3, "a2.wav");
  run(700);  // B's own 1000 ms mark, long before its 90 %
  EXPECT_EQ(amp().GetPlayerStatus(0), 1);
}

}  // namespace
}  // namespace player::test
