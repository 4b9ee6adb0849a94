// Recording into the editor through the real window: Record with and without a document, what
// it disables, the recording-position display, the gain settings it reads from the registry, and
// the ends of a recording (Stop, and the input going away). The input is a fake at the device
// boundary, so no sound server is needed.
#include "WindowFixture.h"

#include "components/editor/tests/FakeInput.h"
#include "editor/main/frmAGC.h"
#include "shared/TimeText.h"
#include "testsupport/FileSizeLimit.h"

namespace quorvel::test {
namespace {

class RecordTest : public WindowTest {
protected:
  // Recordings of the window's editor come from a fake tone input; the last one is kept.
  void useFake(double hz = 300, double amplitude = 0.25) {
    win().editor().setInputFactory([this, hz, amplitude](const QString&, const audio::AudioFormat& f, int*) {
      auto in = std::make_unique<FakeInput>(f, hz, amplitude);
      fake_ = in.get();
      return in;
    });
  }
  bool fourMenusEnabled(bool on) {
    frmMainForm& w = win();
    for (bool e : {w.mnuFile.Enabled(), w.mnuEdit.Enabled(), w.mnuEffects.Enabled(), w.mnuFilters.Enabled()})
      if (e != on) return false;
    return true;
  }
  bool recorded(int64_t frames) {
    return waitFor([&] { return win().editor().Position().CurrentPosition() >= frames; }, 5000);
  }
  FakeInput* fake_ = nullptr;
};

TEST_F(RecordTest, RecordWithNothingLoadedMakesA48kStereoDocumentAndStopPutsTheTakeIn) {
  frmMainForm& w = win();
  useFake();
  ASSERT_EQ(w.Caption(), kCaptionNoDocument);
  w.Image54.Click();
  AudioEditor2& ed = w.editor();
  EXPECT_EQ(w.Caption(), kCaptionNoDocument + ">>> New File");
  EXPECT_EQ(ed.FileInfo().SampleRate(), 48000);
  EXPECT_EQ(ed.FileInfo().Channels(), 2);
  EXPECT_TRUE(w.flgRecord);
  EXPECT_TRUE(w.RecTimer.Enabled());
  EXPECT_EQ(ed.RecordVisualizationType(), 2);
  EXPECT_TRUE(fourMenusEnabled(false));
  EXPECT_TRUE(w.Image54.Enabled()) << "Record leaves its own button alone";
  EXPECT_TRUE(ed.recording());

  ASSERT_TRUE(recorded(48000 / 2));
  TestClock::advance(80);  // a tick of the recording-position timer
  EXPECT_NE(w.TimeDisplay.Caption(), TimeText::ConvertMillisecondsToTime(0, true));
  w.Image3.Click();

  EXPECT_FALSE(ed.recording());
  EXPECT_FALSE(w.flgRecord);
  EXPECT_FALSE(w.RecTimer.Enabled());
  EXPECT_TRUE(fourMenusEnabled(true));
  const int64_t n = ed.Position().TotalSamples();
  EXPECT_GE(n, 48000 / 2);
  const Sound got = [&] {
    Sound s;
    s.rate = 48000;
    s.channels = 2;
    s.samples.resize(size_t(n * 2));
    ed.document().read(0, n, s.samples.data());
    return s;
  }();
  EXPECT_NEAR(dominantFrequency(got.channel(1), 48000), 300, 2);
  EXPECT_TRUE(shouldAskToSave(w.intChanges)) << "the take alone is worth the save question";
}

// Closing the window while a take records: the take goes in, then the save question; Cancel keeps
// the window and the take, No (from Exit) closes.
TEST_F(RecordTest, AnUnsavedTakeAsksBeforeTheWindowCloses) {
  frmMainForm& w = win();
  useFake();
  w.Image54.Click();
  ASSERT_TRUE(recorded(4800));
  script().answerMsgBox(vbCancel);
  EXPECT_FALSE(w.closeRequested(vbFormControlMenu));
  EXPECT_EQ(script().last().text, kAskSaveOnCloseText);
  EXPECT_EQ(script().last().title, kAskSaveTitle);
  EXPECT_TRUE(w.Loaded());
  EXPECT_FALSE(w.editor().recording());
  EXPECT_GE(w.editor().Position().TotalSamples(), 4800);

  script().answerMsgBox(vbNo);
  w.mnuExit.Click();
  EXPECT_FALSE(w.Loaded());
}

// A take that got no sound changes nothing, so closing has nothing to ask about.
TEST_F(RecordTest, ATakeWithNoSoundChangesNothingAndClosingAsksNothing) {
  frmMainForm& w = win();
  w.editor().setInputFactory([](const QString&, const audio::AudioFormat& f, int*) {
    auto in = std::make_unique<FakeInput>(f, 300, 0.25);
    in->vanish();  // delivers nothing
    return in;
  });
  w.Image54.Click();
  ASSERT_TRUE(w.editor().recording());
  w.Image3.Click();
  EXPECT_FALSE(w.editor().recording());
  EXPECT_EQ(w.editor().Position().TotalSamples(), 0);
  EXPECT_EQ(w.intChanges, 0);
  EXPECT_TRUE(w.closeRequested(vbFormControlMenu));
}

TEST_F(RecordTest, RecordWithAFileLoadedInsertsAtTheCursor) {
  frmMainForm& w = win();
  script().answerOpen({tone("doc.wav", 1.0)});
  w.mnuOpen.choose();
  ASSERT_EQ(w.editor().Position().TotalSamples(), 44100);
  const QString caption = w.Caption();
  useFake(300, 0.25);
  w.editor().Position().setCurrentPosition(11025);
  w.Image54.Click();
  EXPECT_EQ(w.Caption(), caption);
  ASSERT_TRUE(recorded(11025 + 22050));
  w.Image3.Click();
  AudioEditor2& ed = w.editor();
  EXPECT_EQ(ed.FileInfo().SampleRate(), 44100) << "no new document";
  const int64_t n = ed.Position().TotalSamples() - 44100;
  ASSERT_GE(n, 22050);
  std::vector<float> take(size_t(n * 2));
  ed.document().read(11025, n, take.data());
  float worst = 0;
  for (int64_t i = 0; i < n; ++i) worst = std::max(worst, std::fabs(take[size_t(i * 2)] - toneAt(i, 300, 0.25, 44100)));
  EXPECT_LT(worst, 1e-4);
}

TEST_F(RecordTest, RecordHandsTheStoredGainSettingsToTheRecorder) {
  struct Case {
    const char *agc, *low, *high, *attack;
    bool on;
    int lowDb, highDb, attackMs;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, false, 0, 0, 0},  // nothing stored: off
      {"true", "-20", "-5", "8", false, 0, 0, 0},            // only "True" switches it on
      {"True", "", "", "", true, -40, -10, 4},               // empty values: the defaults
      {"True", "-35.6", "-9.4", "abc", true, -36, -9, 2},    // leading numbers, rounded; 0 held at 2..10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.agc ? c.agc : "(none)");
    if (c.agc) {
      setConfig("AGC", c.agc);
      setConfig("Low_Level", c.low);
      setConfig("High_Level", c.high);
      setConfig("Attack_Level", c.attack);
    }
    frmMainForm& w = win();
    useFake();
    // The gain window loads the stored values once, as at a fresh start.
    if (frmAGC.exists()) frmAGC->Unload();
    EditorRecorder& r = w.editor().Recorder();
    // Values a previous run left must not leak into an AGC-off recording's check.
    r.setAGCLowLevel(0);
    r.setAGCHighLevel(0);
    r.setAGCAttackTime(0);
    w.Image54.Click();
    EXPECT_EQ(r.AGCEnabled(), c.on);
    EXPECT_EQ(r.AGCLowLevel(), c.lowDb);
    EXPECT_EQ(r.AGCHighLevel(), c.highDb);
    EXPECT_EQ(r.AGCAttackTime(), c.attackMs);
    w.Image3.Click();
  }
}

TEST_F(RecordTest, AnInputThatGoesAwayEndsTheRecordingLikeStopAndSaysSo) {
  frmMainForm& w = win();
  useFake();
  w.Image54.Click();
  ASSERT_TRUE(recorded(4800));
  script().answerMsgBox(vbOK);
  fake_->vanish();
  ASSERT_TRUE(waitFor([&] { return !w.flgRecord; }, EditorRecording::kStallMs + 4000));
  EXPECT_FALSE(w.editor().recording());
  EXPECT_FALSE(w.RecTimer.Enabled());
  EXPECT_TRUE(fourMenusEnabled(true));
  EXPECT_GE(w.editor().Position().TotalSamples(), 4800);
  ASSERT_TRUE(waitFor([&] { return script().shownOf(DialogScript::Kind::MsgBox).size() == 1; }, 5000));
  EXPECT_EQ(script().last().text, "Recording stopped: the sound server or the input went away. "
                                  "The document keeps what was recorded until then.");
}

// The work folder takes no more (files may not grow past a limit, as on a full disk): the
// recording stops, the user is told, and the document is as it was.
TEST_F(RecordTest, AFullWorkFolderEndsTheRecordingAndSaysSo) {
  frmMainForm& w = win();
  useFake();
  FileSizeLimit full(1000);
  script().answerMsgBox(vbOK);
  w.Image54.Click();
  const bool ended = waitFor([&] { return !w.flgRecord; }, 10000);
  full.lift();
  ASSERT_TRUE(ended);
  EXPECT_FALSE(w.editor().recording());
  EXPECT_TRUE(fourMenusEnabled(true));
  ASSERT_TRUE(waitFor([&] { return script().shownOf(DialogScript::Kind::MsgBox).size() == 1; }, 5000));
  EXPECT_EQ(script().last().text, "Recording stopped: the disk of the work folder is full. "
                                  "The document keeps what was recorded until then.");
}

TEST_F(RecordTest, PauseDuringARecordingEndsItWithTheCursorAtTheEnd) {
  frmMainForm& w = win();
  useFake();
  w.Image54.Click();
  ASSERT_TRUE(recorded(4800));
  w.Image6.Click();
  EXPECT_FALSE(w.flgRecord);
  EXPECT_FALSE(w.editor().recording());
  EXPECT_GE(w.editor().Position().TotalSamples(), 4800);
  EXPECT_EQ(w.editor().Position().CurrentPosition(), w.editor().Position().TotalSamples());
}

}  // namespace
}  // namespace quorvel::test
