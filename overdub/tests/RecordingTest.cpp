// Recording into the decks through the real window: "O" on an empty deck and at a deck's cursor,
// the button sets, the once-a-second time display, refusals while a deck records, a Record that
// fails, the overdub and its stop, and closing while recording. The inputs are fakes at the
// device boundary; the players run on the stepped file device.
#include "PrundleFixture.h"

#include "components/audio/device/Devices.h"
#include "components/editor/tests/FakeInput.h"
#include "components/player/Player.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/SoundServer.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

namespace overdub::test {
namespace {

class RecordingTest : public PrundleTest {
protected:
  // Recordings of deck n come from a fake tone input; the last one is kept.
  void useFake(int n, double hz = 300, double amplitude = 0.25) {
    hz_[n] = hz;
    amp_[n] = amplitude;
    ed(n).setInputFactory([this, n, hz, amplitude](const QString&, const audio::AudioFormat& f, int*) {
      auto in = std::make_unique<FakeInput>(f, hz, amplitude);
      fake_[n] = in.get();
      return in;
    });
  }
  bool recorded(int n, int64_t frames) {
    const int64_t from = pos(n).CurrentPosition();
    return waitFor([&] { return pos(n).CurrentPosition() >= from + frames; }, 10000);
  }
  // Frames [at, at + count) of deck n equal the fake input's first `count` frames (the input is
  // gone once the recording ended, so its tone is worked out here).
  void expectTake(int n, int64_t at, int64_t count) {
    const Sound s = document(n);
    int bad = 0;
    for (int64_t i = 0; i < count && bad < 5; ++i) {
      const float want = toneAt(i, hz_[n], amp_[n], 44100), got = s.samples[size_t((at + i) * s.channels)];
      if (std::abs(want - got) > 1e-4f) {
        ADD_FAILURE() << "take frame " << i << ": " << got << " != " << want;
        ++bad;
      }
    }
  }
  void expectButtons(int n, bool enabled) {
    for (SMButton* b : win().deck(n).buttonSet) EXPECT_EQ(b->Enabled(), enabled) << b->Name().toStdString();
    EXPECT_TRUE(win().deck(n).stop.Enabled());
  }
  FakeInput* fake_[3] = {};
  double hz_[3] = {}, amp_[3] = {};
};

TEST_F(RecordingTest, RecordOnAnEmptyDeckMakesA44100StereoSoundAndLocksDeck1) {
  frmMainForm& w = win();
  useFake(1);
  w.BtnEnh1.Click();
  ASSERT_TRUE(ed(1).recording());
  EXPECT_EQ(ed(1).FileInfo().SampleRate(), 44100);
  EXPECT_EQ(ed(1).FileInfo().Channels(), 2);
  EXPECT_EQ(ed(1).RecordVisualizationType(), 2);
  EXPECT_TRUE(w.deck(1).flgRecord);
  EXPECT_TRUE(w.Timer6.Enabled());
  expectButtons(1, false);
  EXPECT_TRUE(w.Button7.Enabled());
  expectButtons(2, true);

  // The time display shows the cursor's time once a second.
  ASSERT_TRUE(recorded(1, 44100 / 4));
  TestClock::advance(999);
  EXPECT_EQ(w.TimeDisplay.Time(), 0);
  TestClock::advance(1);
  const int64_t shown = w.TimeDisplay.Time();
  EXPECT_GE(shown, 250);
  EXPECT_LE(shown, pos(1).SamplesToSec(pos(1).CurrentPosition()));

  w.BtnEnh22.Click();
  EXPECT_FALSE(ed(1).recording());
  EXPECT_FALSE(w.deck(1).flgRecord);
  EXPECT_FALSE(w.Timer6.Enabled());
  expectButtons(1, true);
  ASSERT_GE(pos(1).TotalSamples(), 44100 / 4);
  expectTake(1, 0, pos(1).TotalSamples());
}

TEST_F(RecordingTest, Deck2RecordsAtItsCursorAndKeepsItsButtons) {
  frmMainForm& w = win();
  const Sound before = load(2);
  pos(2).setCurrentPosition(22050);
  useFake(2);
  w.Button23.Click();
  ASSERT_TRUE(ed(2).recording());
  expectButtons(2, true);
  ASSERT_TRUE(recorded(2, 44100 / 5));
  w.Button24.Click();
  const int64_t n = pos(2).TotalSamples() - 44100;
  ASSERT_GE(n, 44100 / 5);
  expectTake(2, 22050, n);
  const Sound after = document(2);
  for (int64_t i : {int64_t(0), int64_t(22049)}) EXPECT_NEAR(after.samples[size_t(i * 2)], before.samples[size_t(i * 2)], 1e-4);
  EXPECT_NEAR(after.samples[size_t((22050 + n) * 2)], before.samples[size_t(22050 * 2)], 1e-4);
}

TEST_F(RecordingTest, WhatIsPressedOnARecordingDeckLeavesTheTakeIntact) {
  frmMainForm& w = win();
  load(2);
  useFake(2);
  w.Button23.Click();
  ASSERT_TRUE(recorded(2, 44100 / 10));
  // Play plays the sound as it was when the recording began; the take never enters the file.
  w.Button21.Click();
  EXPECT_TRUE(w.TimerPosition2.Enabled());
  EXPECT_EQ(w.Mp3play1().GetDuration(1), 1000);
  play(120);
  w.Button24.Click();  // a deck stop ends both
  EXPECT_FALSE(ed(2).recording());
  const int64_t first = pos(2).TotalSamples();

  w.Button23.Click();
  ASSERT_TRUE(ed(2).recording());
  ASSERT_TRUE(recorded(2, 44100 / 10));
  // Undo, an edit and a second "O" are refused; the loop plays the snapshot.
  EXPECT_FALSE(ed(2).Undo());
  select(2, 0, 100);
  EXPECT_EQ(ed(2).Cut(), audio::Busy);
  script().answerMsgBox(vbOK);
  w.Button23.Click();
  EXPECT_EQ(script().last().text, "Cannot start recording due to error -7");
  EXPECT_TRUE(ed(2).recording());
  w.Button22.Click();
  EXPECT_TRUE(w.TimerPosition2.Enabled());
  w.Button24.Click();
  EXPECT_GT(pos(2).TotalSamples(), first + 44100 / 10);
}

TEST_F(RecordingTest, ARecordThatCannotStartSaysSoAndChangesNothing) {
  frmMainForm& w = win();
  ed(1).setInputFactory([](const QString&, const audio::AudioFormat&, int* error) {
    if (error) *error = audio::FileMissing;
    return std::unique_ptr<audio::InputDevice>();
  });
  script().answerMsgBox(vbOK);
  w.BtnEnh1.Click();
  EXPECT_EQ(script().last().text, QString("Cannot start recording due to error %1").arg(audio::FileMissing));
  EXPECT_EQ(script().last().title, "Prundle");
  EXPECT_FALSE(ed(1).recording());
  EXPECT_FALSE(w.deck(1).flgRecord);
  EXPECT_FALSE(w.Timer6.Enabled());
  expectButtons(1, true);
}

TEST_F(RecordingTest, OverdubPlaysDeck1WhileDeck2RecordsAndStopsBoth) {
  frmMainForm& w = win();
  load(1);
  load(2);
  pos(1).setCurrentPosition(30000);
  pos(2).setCurrentPosition(30000);
  useFake(2);
  w.Button2.Click();
  EXPECT_EQ(pos(1).CurrentPosition(), 0);
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(0), 1);
  ASSERT_TRUE(ed(2).recording());
  expectButtons(1, false);
  // Deck 1's sound ends: deck 1 unlocks, deck 2 goes on recording.
  play(1100);
  EXPECT_FALSE(w.TimerPosition.Enabled());
  expectButtons(1, true);
  EXPECT_TRUE(ed(2).recording());
  ASSERT_TRUE(recorded(2, 44100 / 10));
  w.Button3.Click();
  EXPECT_FALSE(ed(2).recording());
  expectTake(2, 0, pos(2).TotalSamples() - 44100);
}

TEST_F(RecordingTest, OverdubWithDeck1EmptyOrUnloadableStillRecordsDeck2) {
  frmMainForm& w = win();
  useFake(2);
  w.Button2.Click();
  EXPECT_FALSE(w.TimerPosition.Enabled());
  ASSERT_TRUE(ed(2).recording());
  w.Button3.Click();

  load(1);
  const QString blocked = writeFile(tempPath("blocked"), "a file, not a folder");
  ed(1).setTempDirectory(blocked + "/sub");
  script().answerMsgBox(vbOK);
  w.Button2.Click();
  EXPECT_EQ(script().last().text, "can't do it?");
  EXPECT_TRUE(ed(2).recording());
  w.Button33.Click();
  EXPECT_FALSE(ed(2).recording());
}

TEST_F(RecordingTest, PlayBothWithOneDeckEmptyPlaysTheOther) {
  frmMainForm& w = win();
  load(2);
  w.Button19.Click();
  EXPECT_FALSE(w.TimerPosition.Enabled());
  EXPECT_EQ(w.Mp3play1().GetPlayerStatus(1), 1);
  w.Button33.Click();
  EXPECT_FALSE(w.TimerPosition2.Enabled());
}

TEST_F(RecordingTest, ClosingWhileRecordingRemovesTheFolders) {
  frmMainForm& w = win();
  useFake(1);
  useFake(2);
  w.BtnEnh1.Click();
  w.Button23.Click();
  ASSERT_TRUE(recorded(2, 4410));
  const QString folder = w.folders.deck1();
  w.endProgram = [] {};
  w.Unload();
  EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(RecordingTest, TheInputGoingAwayIsToldKeepsTheTakeAndRestoresTheDeck) {
  frmMainForm& w = win();
  useFake(2);
  w.Button23.Click();
  ASSERT_TRUE(recorded(2, 4410));
  script().answerMsgBox(vbOK);
  fake_[2]->vanish();
  // The editor notices within its poll; the window says so and stops the deck.
  ASSERT_TRUE(waitFor([&] { return !w.deck(2).flgRecord; }, 10000));
  EXPECT_EQ(script().last().text,
            "Recording into deck 2 stopped: the sound server or the input went away. The deck keeps what was "
            "recorded until then.");
  EXPECT_FALSE(ed(2).recording());
  EXPECT_FALSE(w.Timer6b.Enabled());
  EXPECT_GE(pos(2).TotalSamples(), 4410);
  w.Button24.Click();  // a stop afterwards finds nothing to end
  expectButtons(2, true);
}

TEST_F(RecordingTest, TheSoundServerStoppedMidTakeIsToldAndTheTakeKept) {
  OwnSoundServer own;
  if (!own.ok()) GTEST_SKIP() << "no pulseaudio";
  own.use();
  frmMainForm& w = win();
  w.BtnEnh1.Click();  // deck 1 locks its buttons while it records
  ASSERT_TRUE(ed(1).recording());
  ASSERT_TRUE(recorded(1, 4410));
  script().answerMsgBox(vbOK);
  own.kill();
  ASSERT_TRUE(waitFor([&] { return !w.deck(1).flgRecord; }, 15000));
  EXPECT_TRUE(script().last().text.startsWith("Recording into deck 1 stopped: the sound server or the input went away"));
  EXPECT_FALSE(w.Timer6.Enabled());
  expectButtons(1, true);
  EXPECT_GE(pos(1).TotalSamples(), 4410);
}

TEST_F(RecordingTest, AFullWorkFolderIsToldAndTheDeckKeepsItsSound) {
  frmMainForm& w = win();
  load(2);
  const Sound before = document(2);
  useFake(2);
  // Files may not grow past a limit, as on a full disk: the take cannot take the first sound.
  FileSizeLimit full(1000);
  script().answerMsgBox(vbOK);
  w.Button23.Click();
  const bool told = waitFor([&] { return !w.deck(2).flgRecord; }, 10000);
  full.lift();
  ASSERT_TRUE(told);
  EXPECT_EQ(script().last().text,
            "Recording into deck 2 stopped: the disk of the work folder is full. The deck keeps what it held.");
  EXPECT_FALSE(w.Timer6b.Enabled());
  expectButtons(2, true);
  const Sound after = document(2);
  EXPECT_EQ(after.samples.size(), before.samples.size());
  EXPECT_TRUE(after.samples == before.samples) << "the deck's sound as it was";
}

// The overdub on the sound server: deck 1 plays a click track (one click a second) to the default
// sink while deck 2 records the sink's monitor. Each click turns up in the take at one offset
// (found by cross-correlation), and the offset does not wander over 30 seconds.
TEST_F(RecordingTest, OverdubOnTheSoundServerKeepsTheClicksAtAFixedOffset) {
  if (!audio::soundServerAvailable()) GTEST_SKIP() << "no sound server (scripts/pulse-session)";
  setAudio("Output", "Pulse");
  constexpr int kRate = 44100, kClicks = 31, kClickFrames = 441;
  constexpr int64_t kFirst = kRate / 4;
  // A 10 ms burst of 2 kHz under a Hann window.
  std::vector<float> click(kClickFrames);
  for (int i = 0; i < kClickFrames; ++i)
    click[size_t(i)] = float(0.8 * std::sin(2 * M_PI * 2000.0 * i / kRate) *
                             (0.5 - 0.5 * std::cos(2 * M_PI * i / (kClickFrames - 1))));
  Sound track;
  track.rate = kRate;
  track.channels = 2;
  track.samples.assign(size_t((kFirst + int64_t(kClicks) * kRate) * 2), 0.0f);
  for (int k = 0; k < kClicks; ++k)
    for (int i = 0; i < kClickFrames; ++i)
      for (int c = 0; c < 2; ++c) track.samples[size_t((kFirst + int64_t(k) * kRate + i) * 2 + c)] = click[size_t(i)];
  const QString path = tempPath("clicks.wav");
  ASSERT_TRUE(writeWav(path, track));

  frmMainForm& w = win();
  ASSERT_EQ(ed(1).Open(path), 0);
  const player::Player& deck1 = *w.Mp3play1().player(w.deck(1).player);
  const uint64_t underrunsBefore = deck1.underruns();
  w.Button2.Click();
  ASSERT_TRUE(ed(2).recording());
  ASSERT_TRUE(w.deck(1).playing());
  // Deck 1's end unlocks it while deck 2 goes on recording.
  ASSERT_TRUE(waitFor([&] { return !w.deck(1).playing(); }, 60000));
  EXPECT_TRUE(ed(2).recording());
  for (SMButton* b : w.deck(1).buttonSet) EXPECT_TRUE(b->Enabled()) << b->Name().toStdString();
  // The last click reaches the take a moment later.
  EXPECT_TRUE(waitFor([&] { return ed(2).recordingPosition() >= track.frames() + kRate / 2; }, 10000));
  w.Button3.Click();
  EXPECT_FALSE(ed(2).recording());
  EXPECT_FALSE(w.deck(2).flgRecord);

  const std::vector<float> take = document(2).channel(0);
  ASSERT_GT(int64_t(take.size()), int64_t(kClicks) * kRate);
  // Where the click best matches the take within [from, to).
  auto bestLag = [&](int64_t from, int64_t to) {
    double best = -1;
    int64_t at = -1;
    for (int64_t p = std::max<int64_t>(0, from); p < to && p + kClickFrames <= int64_t(take.size()); ++p) {
      double sum = 0;
      for (int i = 0; i < kClickFrames; ++i) sum += double(take[size_t(p + i)]) * click[size_t(i)];
      if (sum > best) {
        best = sum;
        at = p;
      }
    }
    return at;
  };
  const int64_t firstAt = bestLag(0, 2 * kRate);
  ASSERT_GE(firstAt, 0);
  std::vector<int64_t> offsets;
  for (int k = 0; k < kClicks; ++k) {
    const int64_t expected = firstAt + int64_t(k) * kRate;
    const int64_t at = bestLag(expected - kRate / 20, expected + kRate / 20);
    ASSERT_GE(at, 0) << "click " << k;
    offsets.push_back(at - (kFirst + int64_t(k) * kRate));
  }
  const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
  const double latencyMs = offsets.front() * 1000.0 / kRate, driftMs = (*hi - *lo) * 1000.0 / kRate;
  RecordProperty("latency_ms", QString::number(latencyMs, 'f', 1).toStdString());
  RecordProperty("drift_ms", QString::number(driftMs, 'f', 2).toStdString());
  // A machine too busy to run the deck's feeder in time leaves a gap in what the server plays
  // (counted as underruns), and every later click comes that much later: that is no drift.
  const uint64_t starved = deck1.underruns() - underrunsBefore;
  std::printf("overdub: clicks at %.1f ms in the take, drift %.2f ms over %d s, %llu underruns\n", latencyMs,
              driftMs, kClicks - 1, static_cast<unsigned long long>(starved));
  if (starved == 0) EXPECT_LT(driftMs, 5.0);
}

}  // namespace
}  // namespace overdub::test
