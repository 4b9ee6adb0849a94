// The windows around recording into the editor, through the real main window: the gain control
// window and what Record takes from it, a recording that cannot start, the timed recording and
// the pre-record wizard. Inputs are fakes at the device boundary; the window's timers run on the
// test clock.
#include "WindowFixture.h"

#include "components/audio/Decoder.h"
#include "components/audio/device/tests/PushInput.h"
#include "components/editor/tests/FakeInput.h"
#include "editor/main/frmAGC.h"
#include "editor/main/frmRecord_Wizard.h"
#include "editor/main/frmSetup.h"

namespace quorvel::test {
namespace {

class RecordWindowsTest : public WindowTest {
protected:
  // Recordings come from an input the test pushes sound into.
  void usePush() {
    win().editor().setInputFactory(PushInput::factory<EditorRecording::InputFactory>(&in_));
  }
  void useTone() {
    win().editor().setInputFactory([](const QString&, const audio::AudioFormat& f, int*) {
      return std::make_unique<FakeInput>(f, 300, 0.25);
    });
  }
  // Pushes `seconds` of a sine of peak `amplitude` in one-second pieces, each taken into the
  // recording before the next (the capture ring holds only a few seconds).
  void push(double seconds, double amplitude = 0.25) {
    AudioEditor2& ed = win().editor();
    const int rate = ed.FileInfo().SampleRate(), channels = ed.FileInfo().Channels();
    for (double done = 0; done < seconds; done += 1) {
      const Sound s = sine(300, std::min(1.0, seconds - done), rate, channels, amplitude);
      const int64_t want = ed.recordingPosition() + s.frames();
      in_->push(s.samples);
      ASSERT_TRUE(waitFor([&] { return ed.recordingPosition() >= want; }, 5000));
    }
  }
  std::vector<float> channelOf(int64_t from, int64_t n, int c = 0) {
    AudioEditor2& ed = win().editor();
    const int ch = ed.FileInfo().Channels();
    std::vector<float> all(size_t(n * ch));
    std::vector<float> out(static_cast<size_t>(n));
    ed.document().read(from, n, all.data());
    for (int64_t i = 0; i < n; ++i) out[size_t(i)] = all[size_t(i * ch + c)];
    return out;
  }
  PushInput* in_ = nullptr;
};

TEST_F(RecordWindowsTest, AgcWindowLoadsStoredValuesAndHelpToggles) {
  struct Case {
    const char *agc, *low;
    bool yes;
    int lowDb;
  };
  const Case cases[] = {{nullptr, nullptr, false, -40},  // empty store: off, defaults
                        {"true", "-20", false, -20},     // only "True" switches it on
                        {"True", "-35.6", true, -36},    // leading number, rounded
                        {"True", "abc", true, 0},        // no number: 0
                        {"True", "-200", true, -92}};    // held at the slider's end
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low ? c.low : "(none)");
    if (c.agc) setConfig("AGC", c.agc), setConfig("Low_Level", c.low);
    win().mnu_AGC.choose();
    frmAGCForm& f = frmAGC.get();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Caption(), "           Recording  'Automatic Gain Control' Configuration...");
    EXPECT_EQ(f.Option2.Value(), c.yes);
    EXPECT_EQ(f.NCTSliderB21.Value(), c.lowDb);
    EXPECT_EQ(f.NCTSliderB22.Value(), -10);
    EXPECT_EQ(f.NCTSliderB23.Value(), 4);
    EXPECT_EQ(f.Text1.Text(), QString::number(c.lowDb));
    f.Unload();
  }
  frmAGCForm& f = frmAGC.get();
  f.Show();
  const int shortHeight = f.Height();
  EXPECT_NEAR(shortHeight, frmAGCForm::kHelpHidden, 15);
  f.Button2.Click();
  EXPECT_NEAR(f.Height(), frmAGCForm::kHelpShown, 15);
  f.Button2.Click();
  EXPECT_EQ(f.Height(), shortHeight);

  // Default, then OK writes; "True" exactly for Yes.
  f.Button3.Click();
  EXPECT_TRUE(f.Option1.Value());
  EXPECT_EQ(f.NCTSliderB21.Value(), -40);
  f.Option2.setValue(true);
  f.NCTSliderB22.setValue(-12);
  EXPECT_EQ(f.Text2.Text(), "-12");
  f.Button1.Click();
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(config("AGC"), "True");
  EXPECT_EQ(config("Low_Level"), "-40");
  EXPECT_EQ(config("High_Level"), "-12");
  EXPECT_EQ(config("Attack_Level"), "4");
}

TEST_F(RecordWindowsTest, RecordUsesTheWindowsUnsavedValuesAndTheGainHoldsTheLevel) {
  // The window never opened, nothing stored: AGC off, the tone comes in at its own level.
  frmMainForm& w = win();
  usePush();
  const double quiet = std::pow(10.0, -50.0 / 20.0);
  w.Image54.Click();
  ASSERT_TRUE(in_);
  EXPECT_FALSE(w.editor().Recorder().AGCEnabled());
  push(2, quiet);
  w.Image3.Click();
  EXPECT_NEAR(toDb(peak(channelOf(48000, 48000))), -50, 0.5);

  // Values changed in the window without OK: Record uses them, the registry keeps the old ones.
  frmAGCForm& f = frmAGC.get();
  f.Option2.setValue(true);
  f.NCTSliderB21.setValue(-40);
  f.NCTSliderB22.setValue(-10);
  f.NCTSliderB23.setValue(4);
  w.editor().Position().setCurrentPosition(w.editor().Position().TotalSamples());
  const int64_t at = w.editor().Position().TotalSamples();
  w.Image54.Click();
  EditorRecorder& r = w.editor().Recorder();
  EXPECT_TRUE(r.AGCEnabled());
  EXPECT_EQ(r.AGCLowLevel(), -40);
  EXPECT_EQ(r.AGCHighLevel(), -10);
  EXPECT_EQ(r.AGCAttackTime(), 4);
  push(2, quiet);
  w.Image3.Click();
  EXPECT_EQ(config("AGC"), "<none>");
  const double afterAttack = toDb(peak(channelOf(at + 48000, 48000)));
  EXPECT_GE(afterAttack, -40.5);
  EXPECT_LE(afterAttack, -10);
}

TEST_F(RecordWindowsTest, RecordThatCannotStartIsReportedAndUndoneAndASecondPressIsIgnored) {
  frmMainForm& w = win();
  w.editor().setInputFactory([](const QString&, const audio::AudioFormat&, int* error) {
    if (error) *error = audio::NoDevice;
    return std::unique_ptr<audio::InputDevice>();
  });
  script().answerMsgBox(vbOK);
  w.Image54.Click();
  EXPECT_TRUE(script().last().text.startsWith("Cannot start recording due to error ")) << script().last().text.toStdString();
  EXPECT_FALSE(w.flgRecord);
  EXPECT_FALSE(w.RecTimer.Enabled());
  for (bool e : {w.mnuFile.Enabled(), w.mnuEdit.Enabled(), w.mnuEffects.Enabled(), w.mnuFilters.Enabled()})
    EXPECT_TRUE(e);

  useTone();
  w.Image54.Click();
  ASSERT_TRUE(w.editor().recording());
  script().clearShown();
  w.Image54.Click();  // ignored: no second start, no message
  EXPECT_TRUE(script().shown().empty());
  EXPECT_TRUE(w.editor().recording());
  w.Image3.Click();
  EXPECT_FALSE(w.editor().recording());
}

TEST_F(RecordWindowsTest, TimedRecordingStopsOnTheTickAfterItsMinutes) {
  frmMainForm& w = win();
  usePush();
  w.Button52.Click();
  frmSetupForm& f = frmSetup.get();
  ASSERT_TRUE(f.Visible());
  EXPECT_EQ(f.Caption(), "Timed Recording within the Editor");
  ASSERT_EQ(f.List1.ListCount(), 55);
  QStringList listed;
  for (int i = 0; i < f.List1.ListCount(); ++i) listed << f.List1.List(i);
  EXPECT_EQ(listed.mid(28, 10).join(","), "29,30,32,35,40,45,47,50,55,60");
  EXPECT_EQ(listed.last(), "360");

  for (const char* nothing : {"", "abc", "0"}) {
    f.List1.setText(nothing);
    f.Command4.Click();
    EXPECT_FALSE(w.flgRecord) << nothing;
    EXPECT_FALSE(f.Timer2.Enabled());
  }
  f.List1.setText("2");
  f.Command4.Click();
  ASSERT_TRUE(w.flgRecord);
  EXPECT_FALSE(f.Command4.Enabled());
  push(1);
  TestClock::advance(1000);  // tick 1: hidden, the minutes read again
  EXPECT_FALSE(f.Visible());
  EXPECT_FALSE(f.List1.Enabled());
  EXPECT_EQ(f.Timer2.Interval(), 60000);
  push(60);
  TestClock::advance(60000);  // tick 2
  EXPECT_TRUE(w.flgRecord);
  push(60);
  TestClock::advance(60000);  // tick 3 = 2 + 1: Stop
  EXPECT_FALSE(w.flgRecord);
  EXPECT_EQ(w.editor().Position().TotalSamples(), 121 * 48000) << "2 min 1 s of sound, all of it";
  // Back to idle, hidden.
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(f.Command4.Enabled());
  EXPECT_TRUE(f.List1.Enabled());
  EXPECT_FALSE(f.Timer2.Enabled());
  EXPECT_EQ(f.Timer2.Interval(), 1000);
}

TEST_F(RecordWindowsTest, FractionsAndNegativesStopTooCloseOnlyHidesAndStopUnloads) {
  struct Case {
    const char* text;
    int stopTick;
  };
  for (const Case& c : {Case{"2.5", 4}, Case{"-3", 1}, Case{"1", 2}}) {
    SCOPED_TRACE(c.text);
    frmMainForm& w = win();
    useTone();
    w.Button52.Click();
    frmSetupForm& f = frmSetup.get();
    f.List1.setText(c.text);
    f.Command4.Click();
    ASSERT_TRUE(w.flgRecord);
    f.Label21.Click();  // Close: hidden, the recording goes on
    EXPECT_FALSE(f.Visible());
    int tick = 0;
    while (w.flgRecord && tick < 10) TestClock::advance(tick++ == 0 ? 1000 : 60000);
    EXPECT_EQ(tick, c.stopTick);
  }
  // Any other Stop unloads the window (and with it its timer).
  frmMainForm& w = win();
  useTone();
  w.Button52.Click();
  frmSetup->List1.setText("5");
  frmSetup->Command4.Click();
  w.Image3.Click();
  EXPECT_FALSE(frmSetup->Loaded());
  EXPECT_FALSE(w.flgRecord);
  // Reached from the tools menu too.
  EXPECT_EQ(w.host().toolWindow(ToolWindow::TimedRecording), &frmSetup.get());
}

TEST_F(RecordWindowsTest, WizardBoxesTestRecordingPlaybackAndHide) {
  frmMainForm& w = win();
  script().answerOpen({tone("doc.wav", 1.0)});
  w.mnuOpen.choose();
  const QString caption = w.Caption();
  w.mnuRecordWizard.choose();
  frmRecord_WizardForm& z = frmRecord_Wizard.get();
  ASSERT_TRUE(z.Visible());
  EXPECT_EQ(z.Caption(), "Pre-Record Wizard");
  EXPECT_EQ(z.sldrVolBalanceInp.Value(), 50);

  // Sound settings: the note, then the desktop's tool.
  setDesktopToolCandidates(DesktopTool::SoundSettings, {{"true"}});
  script().answerMsgBox(vbOK);
  z.Button1.Click();
  EXPECT_EQ(script().last().title, "Important info...");
  EXPECT_EQ(script().last().icon, int(vbInformation));
  EXPECT_TRUE(script().last().text.endsWith("to refresh the volume slider (after extiting).  "));
  ASSERT_EQ(StartLog::entries().size(), 1u);

  // No: the editor stays as it was.
  script().answerMsgBox(vbNo);
  z.Button2.Click();
  EXPECT_EQ(script().last().title, "Conformation!");
  EXPECT_EQ(script().last().icon, int(vbExclamation));
  EXPECT_EQ(script().last().text,
            "This action will clear the editor wave form and all work will be lost if you have a file loaded!\r\n\r\n"
            "Proceed?  ");
  EXPECT_EQ(w.Caption(), caption);
  EXPECT_EQ(w.editor().Position().TotalSamples(), 44100);
  EXPECT_FALSE(w.flgRecord);

  // Yes: a 44100 Hz stereo document records.
  useTone();
  script().answerMsgBox(vbYes);
  z.Button2.Click();
  EXPECT_EQ(w.Caption(), kWizardCaption);
  EXPECT_TRUE(w.txtFile_Name.Text().isEmpty());
  EXPECT_EQ(w.editor().FileInfo().SampleRate(), 44100);
  EXPECT_EQ(w.editor().FileInfo().Channels(), 2);
  ASSERT_TRUE(w.flgRecord);
  ASSERT_TRUE(waitFor([&] { return w.editor().recordingPosition() >= 4410; }, 5000));
  z.Button4.Click();
  EXPECT_FALSE(w.flgRecord);
  EXPECT_GE(w.editor().Position().TotalSamples(), 4410);
  EXPECT_TRUE(shouldAskToSave(w.intChanges)) << "the take is worth the save question";

  z.Button5.Click();
  EXPECT_TRUE(w.bPlaying);
  z.Button6.Click();
  EXPECT_FALSE(w.bPlaying);

  // Hide: the main window's Close/New question.
  script().answerMsgBox(vbOK);
  z.Button3.Click();
  EXPECT_FALSE(z.Visible());
  EXPECT_EQ(script().last().text, "Sure you want to clear the wave form? All work will be lost.");
  EXPECT_EQ(w.Caption(), kCaptionNoDocument);
}

}  // namespace
}  // namespace quorvel::test
