// The batch engine's effect tick boxes, settings dialogs and commands offscreen: what each dialog
// keeps, what its OK and Cancel do to the tick boxes, the range of the commands, and the sound
// each command makes of a generated one.
#include "batch/engine/BatchRules.h"
#include "batch/engine/EffectDialog.h"
#include "batch/engine/frmChooseBackgroundFile.h"
#include "batch/engine/frmDeClick.h"
#include "batch/engine/frmFilters.h"
#include "batch/engine/frmSilenceRemove.h"
#include "batch/engine/frmTempoRate.h"
#include "batch/engine/frmVocalRemoval.h"
#include "batch/engine/frmVolume.h"
#include "batch/engine/frmWavesReverb.h"
#include "batch/engine/frmExport.h"
#include "batch/tessomar/frmMain.h"
#include "components/audio/device/Devices.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"
#include "components/soundeditor/effects/Effects.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"

#include <QDir>
#include <QLocale>

using namespace platform::ui;
using namespace suite::test;
using namespace batch;
using tessomar::frmMain;

namespace {

// Drives the main form and its effect dialogs: a test loads a generated sound into the form's
// editor, answers dialogs through script(), runs a menu command and reads the samples back with
// held(). The dialogs are reached through shared objects such as frmVolume, so what one step
// stores is still there for the next, and the order of steps inside a test matters.
class EffectDialogsTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    audio::useSteppedFileOutput(tempPath("heard.wav"));
  }
  void TearDown() override {
    // The default locale belongs to the whole process and the tempo test switches it to German.
    // Resetting it here, not in that test, also covers an early exit by a failed ASSERT; otherwise
    // later tests would meet a decimal comma.
    QLocale::setDefault(QLocale::c());
    UiTest::TearDown();
  }
  // Shows the main form on first use only, so repeated calls within a test work on the same loaded
  // form with its ticks and file list.
  tessomar::frmMainForm& f() {
    if (!frmMain->Loaded()) frmMain->Show();
    return frmMain.get();
  }
  EngineWindow& w() { return f().engine; }
  ActiveSoundEditor& e() { return f().ActiveSoundEditor1; }
  // Puts a sound into the editor by way of a WAV file. The ASSERTs return from this helper alone,
  // so after a failure the calling test still runs on.
  void load(const Sound& s) {
    e().SetSynchronousMode(1);
    e().SetLoadMode(ActiveSoundEditor::LoadNew);
    const QString p = tempPath(QString("s%1.wav").arg(++files_));
    ASSERT_TRUE(writeWav(p, s, -32));
    ASSERT_EQ(e().LoadSound(p), 0);
  }
  // Exports the editor's sound to a new WAV and returns its samples interleaved: in a stereo
  // sound, frame n starts at index 2n. EXPECT is used because ASSERT cannot return from a function
  // with a result. The format settings stay changed on the control afterwards.
  std::vector<float> held() {
    e().EncodeFormats().FormatKind = audio::KindWav;
    e().EncodeFormats().WAV.EncodeMode = 4;
    const QString p = tempPath(QString("held%1.wav").arg(++files_));
    EXPECT_EQ(e().ExportToFile(e().SampleRate(), e().Channels(), 0, 0, -1, p), 0);
    return readWav(p).samples;
  }
  // A tick on a box whose dialog is answered by `answer`.
  void tick(CheckBox& box, std::function<void(Form&)> answer) {
    // The answer has to be queued before the tick, because the dialog opens inside setValue. To
    // open the dialog again, a test first unticks the box so that its value really changes.
    script().answerModal(std::move(answer));
    box.setValue(vbChecked);
  }
  // A constant stereo sound of `level`, one second at 8000 Hz.
  Sound constant(float level = 0.5f) {
    Sound s;
    s.rate = 8000;
    s.channels = 2;
    // Samples are interleaved, so 2 * 8000 values make 8000 frames.
    s.samples.assign(2 * 8000, level);
    return s;
  }
  // Shared by load() and held() and raised before each use, so neither writes over a WAV made
  // earlier in the same test.
  int files_ = 0;
};

TEST_F(EffectDialogsTest, VolumeDialogKeepsItsFirstLayoutAndOnePairOfValues) {
  load(constant());
  // Fade All with the dialog never loaded, OK at once: 0 % to 100 %.
  tick(f().Check18, [](Form&) { frmVolume->CommandOK.Click(); });
  EXPECT_EQ(frmVolume->Caption(), "Sliding volume settings");
  EXPECT_EQ(frmVolume->m_nInitialVolume, 0);
  EXPECT_EQ(frmVolume->m_nFinalVolume, 100);
  w().mnuEffectsApplySlidingVolume.Click();
  std::vector<float> v = held();
  EXPECT_NEAR(v.front(), 0.0f, 1e-3);
  // v holds 16000 samples, so index 8000 is the left sample of frame 4000, halfway through the
  // fade: 50 % of 0.5 is 0.25.
  EXPECT_NEAR(v[v.size() / 2], 0.25f, 2e-3);
  EXPECT_NEAR(v.back(), 0.5f, 1e-3);
  frmVolume->CommandCancel.Click();  // unload for the next case
  f().Check18.setValue(vbUnchecked);
  EXPECT_FALSE(frmVolume->Loaded());

  // Amplify at 200, then Fade All: the flat layout again, and both read 200 and 100.
  tick(f().Check1, [](Form&) {
    EXPECT_EQ(frmVolume->TextInitialVolume.Text(), "200");
    frmVolume->CommandOK.Click();
  });
  QString caption, initial;
  tick(f().Check18, [&](Form&) {
    caption = frmVolume->Caption();
    initial = frmVolume->TextInitialVolume.Text();
    frmVolume->CommandOK.Click();
  });
  // Amplify and Fade All share one form. It was still loaded from the Amplify tick, so Fade All
  // opens it with the flat caption and the 200 already entered.
  EXPECT_EQ(caption, "Flat volume settings");
  EXPECT_EQ(initial, "200");
  EXPECT_EQ(frmVolume->m_nInitialVolume, 200);
  EXPECT_EQ(frmVolume->m_nFinalVolume, 100);
  load(constant(0.25f));
  w().mnuEffectsApplyFlatVolume.Click();
  // The freshly loaded level of 0.25 at 200 % gives 0.5.
  EXPECT_NEAR(held()[100], 0.5f, 1e-3);

  // A box that is no 16-bit number keeps the dialog open with the old values; Cancel clears both.
  f().Check1.setValue(vbUnchecked);
  // An empty text, a number above the 16-bit limit of 32767 and plain letters take the same path:
  // message, text selected, dialog still open.
  for (const char* bad : {"", "99999", "abc"}) {
    tick(f().Check1, [this, bad](Form&) {
      frmVolume->TextInitialVolume.setText(bad);
      // Queued before the click because the message box opens inside CommandOK.Click().
      script().answerMsgBox(vbOK);
      frmVolume->CommandOK.Click();
      EXPECT_EQ(script().last().text, "Please, enter a numerical value");
      EXPECT_TRUE(frmVolume->Visible());
      // The number is checked before it is stored, so the 200 from the earlier OK survives. The
      // reverb dialog works the other way round.
      EXPECT_EQ(frmVolume->m_nInitialVolume, 200);
      // The rejected text is selected whole so that typing replaces it: 0, 5 and 3 characters for
      // the three cases.
      EXPECT_EQ(frmVolume->TextInitialVolume.SelLength(), int(QString(bad).size()));
      // A valid value and a second OK are needed to close the modal dialog and let the tick
      // return.
      frmVolume->TextInitialVolume.setText("200");
      frmVolume->CommandOK.Click();
    });
    f().Check1.setValue(vbUnchecked);
  }
  tick(f().Check1, [](Form&) { frmVolume->CommandCancel.Click(); });
  // Only Check1 opened the dialog this time, but Check18 was still ticked from before; Cancel
  // unticks both, as the two share the form's values.
  EXPECT_EQ(f().Check1.Value(), vbUnchecked);
  EXPECT_EQ(f().Check18.Value(), vbUnchecked);
  EXPECT_FALSE(frmVolume->Loaded());
}

TEST_F(EffectDialogsTest, AutomationPointsReachTheEffectInOrder) {
  load(constant());
  for (int pass = 0; pass < 2; ++pass) {  // the second OK replaces the six points
    tick(f().Check17, [](Form&) { frmVolumeAutomation->CommandOK.Click(); });
    f().Check17.setValue(vbUnchecked);
  }
  w().mnuEffectsApplyVolumeAutomation.Click();
  const std::vector<float> v = held();
  // Gain at a position in percent. One percent of 8000 frames is 80 frames, times 2 for the left
  // sample, and dividing by the constant 0.5 leaves the gain: 75 % reads frame 6000, index 12000.
  // The cap at 7999 keeps 100 % on the last frame instead of one past the end.
  const auto at = [&](double percent) { return v[size_t(std::min<double>(7999, percent * 80)) * 2] / 0.5f; };
  EXPECT_NEAR(at(0), 0.0, 0.01);
  EXPECT_NEAR(at(20), 1.0, 0.01);
  EXPECT_NEAR(at(50), 1.0, 0.01);
  EXPECT_NEAR(at(75), 0.6, 0.01);  // halfway from (60, 100) to (90, 20)
  EXPECT_NEAR(at(90), 0.2, 0.01);
  EXPECT_NEAR(at(100), 0.0, 0.01);

  tick(f().Check17, [](Form&) { frmVolumeAutomation->CommandCancel.Click(); });
  // Cancel unticks the box even though earlier passes had accepted the same dialog with OK.
  EXPECT_EQ(f().Check17.Value(), vbUnchecked);
}

TEST_F(EffectDialogsTest, ReverbChecksItsRangesInOrder) {
  load(constant());
  tick(f().Check11, [this](Form&) {
    auto& d = frmWavesReverb.get();
    EXPECT_EQ(d.TextfHighFreqRTRatio.Text(), "0.001");
    d.TextReverbTime.setText("3001");
    script().answerMsgBox(vbOK);
    d.CommandOK.Click();
    EXPECT_EQ(script().last().text, "Selected value is out of range");
    EXPECT_EQ(d.TextReverbTime.SelLength(), 4);
    EXPECT_FLOAT_EQ(d.m_fReverbTime, 3001);  // stored before the check
    EXPECT_TRUE(d.Visible());
    // 3000 is accepted where 3001 was refused, so the upper limit itself is allowed.
    d.TextReverbTime.setText("3000");
    d.TextfHighFreqRTRatio.setText("1");
    d.CommandOK.Click();
  });
  EXPECT_EQ(frmWavesReverb->m_nUserResponse, 1);
  EXPECT_FLOAT_EQ(frmWavesReverb->m_fReverbTime, 3000);
  EXPECT_FLOAT_EQ(frmWavesReverb->m_fHighFreqRTRatio, 1);
  // 8 is Backspace, which has to pass or typed text could not be corrected. The comma is refused
  // here, whatever the locale.
  for (int key : {int('7'), int('.'), int('-'), 8}) EXPECT_TRUE(numberKey(key)) << key;
  for (int key : {int('x'), int(','), int(' ')}) EXPECT_FALSE(numberKey(key)) << key;
}

TEST_F(EffectDialogsTest, TempoAndPitchMirrorSliderAndBox) {
  load(constant());
  // This reference is used again after the dialog has unloaded: the stored percentage is still
  // read from it further down.
  auto& t = frmTempoRate.get();
  tick(f().Check22, [&](Form&) {
    EXPECT_EQ(t.Caption(), "Tempo change");
    EXPECT_EQ(t.LabelMessage.Caption(), "Change Tempo without affecting Pitch");
    // The slider counts hundredths of a percent, so 1250 stands for 12.5.
    t.Slider1.setValue(1250);
    EXPECT_EQ(t.TextPercentage.Text(), "12.5");
    EXPECT_FLOAT_EQ(t.m_fChangePercentage, 12.5f);
    t.TextPercentage.setText("-3");
    EXPECT_EQ(t.Slider1.Value(), -300);
    t.TextPercentage.setText("-");
    // A lone minus is not yet a number. Slider and stored value stay at -3 until more is typed,
    // which lets the user begin a negative entry.
    EXPECT_EQ(t.Slider1.Value(), -300);
    EXPECT_FLOAT_EQ(t.m_fChangePercentage, -3.0f);
    t.TextPercentage.setText("120");  // beyond the slider: held at its end
    EXPECT_EQ(t.TextPercentage.Text(), "90");
    EXPECT_EQ(t.Slider1.Value(), 9000);
    // Typed a keystroke at a time, the box keeps the user's text and the slider follows.
    for (auto [typed, slider] : {std::pair{"2", 200}, std::pair{"25", 2500}, std::pair{"12", 1200},
                                 std::pair{"12.", 1200}, std::pair{"12.5", 1250}, std::pair{"12.5x", 1250}}) {
      t.TextPercentage.setText(typed);
      EXPECT_EQ(t.TextPercentage.Text(), typed);
      // "12." already reads as 12, while "12.5x" is no number and leaves the slider at the last
      // good value, 1250.
      EXPECT_EQ(t.Slider1.Value(), slider) << typed;
    }
    EXPECT_FLOAT_EQ(t.m_fChangePercentage, 12.5f);
    t.Slider1.setValue(5090);
    // 50.9 has no exact binary form, so this catches a text with stray digits as well as a
    // trailing zero.
    EXPECT_EQ(t.TextPercentage.Text(), "50.9");
    t.Slider1.setValue(500);
    t.closeRequested(vbFormControlMenu);  // the close box
  });
  EXPECT_FALSE(t.Loaded());
  // The close box acts like OK, not like Cancel: the tick stays and the 5 % from the slider is
  // kept.
  EXPECT_EQ(f().Check22.Value(), vbChecked);
  EXPECT_FLOAT_EQ(t.m_fChangePercentage, 5.0f);
  w().mnuEffectsApplyTempoChange.Click();
  // A tempo 5 % faster shortens one second to 1 / 1.05, about 0.952 s.
  EXPECT_NEAR(double(e().SoundLength()) / 8000, 1.0 / 1.05, 0.01);

  // Set before the pitch dialog is opened, so that it shows and reads numbers with a comma.
  QLocale::setDefault(QLocale(QLocale::German));
  tick(f().Check10, [](Form&) {
    frmPitch->Slider1.setValue(1250);
    EXPECT_EQ(frmPitch->TextSemitones.Text(), "12,5");
    EXPECT_EQ(frmPitch->m_nDecimalSeparator, ',');
    frmPitch->TextSemitones.setText("-0,5");
    EXPECT_EQ(frmPitch->Slider1.Value(), -50);
    frmPitch->CommandCancel.Click();
  });
  EXPECT_EQ(f().Check10.Value(), vbUnchecked);
}

TEST_F(EffectDialogsTest, VocalDefaultsAndTheCommandRange) {
  QString labels;
  tick(f().Check14, [&](Form&) {
    labels = frmVocalRemoval->LabelVoiceAttenuation.Caption() + "|" + frmVocalRemoval->LabelGain.Caption() + "|" +
             frmVocalRemoval->LabelCutoffFreq.Caption();
    frmVocalRemoval->CommandOK.Click();
  });
  EXPECT_EQ(labels, "Voice attenuation: 100%|Gain: 100%|Cutoff Frequency: 200 Hz");
  EXPECT_EQ(frmVocalRemoval->m_nAttenuation, 100);
  EXPECT_EQ(frmVocalRemoval->m_nGain, 100);
  EXPECT_EQ(frmVocalRemoval->m_nCutoffFreq, 200);

  load(sine(440, 1.0, 8000, 2, 0.5));
  // Both start at 7, a value none of the cases expects, so a GetRange that left them untouched
  // would be noticed.
  int32_t b = 7, end = 7;
  w().GetRange(b, end);
  // With no selection the range is 0 to -1, where -1 stands for the end of the sound.
  EXPECT_EQ(std::pair(b, end), std::pair(0, -1));
  e().WaveAnalyzer().SetSelection(1, 1000, 1000);
  w().GetRange(b, end);
  // An empty selection, start equal to end, is a cursor: the command runs from there to the end.
  EXPECT_EQ(std::pair(b, end), std::pair(1000, -1));
  e().WaveAnalyzer().SetSelection(1, 1000, 5000);
  w().GetRange(b, end);
  EXPECT_EQ(std::pair(b, end), std::pair(1000, 5000));
  // The reverse command takes that range only.
  const std::vector<float> before = held();
  w().mnuEffectsApplyReverse.Click();
  const std::vector<float> after = held();
  // Frames 0 and 6000 lie outside 1000 to 5000 and must come back exactly equal, hence no
  // tolerance.
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2 * 6000], before[2 * 6000]);
  EXPECT_NE(after, before);
}

TEST_F(EffectDialogsTest, ARunAppliesTheTickedChainInOrder) {
  // Amplify 50 %, reverse and normalise on one file: reversed, then at full scale.
  Sound s = sine(440, 0.5, 44100, 2, 0.25);
  for (size_t i = 0; i < s.samples.size(); i += 2) s.samples[i] *= float(i) / float(s.samples.size());  // rising left
  const QString in = tempPath("in/one.wav");
  ASSERT_TRUE(writeWav(in, s, -32));
  f().lstFiles.AddItem(in);
  f().txtPath.setText(tempPath("out") + "/");
  QDir().mkpath(tempPath("out"));
  tick(f().Check1, [](Form&) {
    frmVolume->TextInitialVolume.setText("50");
    frmVolume->CommandOK.Click();
  });
  f().Check21.setValue(vbChecked);
  f().Check8.setValue(vbChecked);
  f().Option3.setValue(true);
  f().Button6.Click();
  frmExport->Option32BitsFloat.setValue(true);
  // OK runs the whole batch before it returns, so the answer to the closing message has to be
  // waiting already.
  script().answerMsgBox(vbOK);
  frmExport->CommandOK.Click();
  EXPECT_EQ(script().last().text, "Transformation completed.");
  const Sound out = readWav(tempPath("out/one.wav"));
  // None of the ticked effects may change the length; the comparisons at both ends below rely on
  // that.
  ASSERT_EQ(out.samples.size(), s.samples.size());
  // Amplify at 50 % halves the level, so a full-scale peak shows that normalising came after it;
  // the other way round would end at 0.5.
  EXPECT_NEAR(peak(out.samples), 1.0, 1e-3);
  const std::vector<float> left = out.channel(0);
  // 400 frames at 44100 Hz hold about four periods of 440 Hz, so the window is sure to contain a
  // crest.
  EXPECT_GT(std::abs(*std::max_element(left.begin(), left.begin() + 400)), 0.5f);  // the loud end comes first
  EXPECT_LT(peak(std::vector<float>(left.end() - 400, left.end())), 0.2);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the tests below a suite name of their own.
class NoiseAndToolDialogsTest : public EffectDialogsTest {};

TEST_F(NoiseAndToolDialogsTest, SilenceClickAndHissDialogsCheckTheirBoxes) {
  tick(f().Check2, [](Form&) {
    frmSilenceRemove->TextSilenceThreshold.setText("2000");
    frmSilenceRemove->CommandOK.Click();
  });
  EXPECT_FALSE(frmSilenceRemove->Loaded());  // its OK unloads
  f().Check2.setValue(vbUnchecked);
  QString shown;
  tick(f().Check2, [&](Form&) {
    shown = frmSilenceRemove->TextSilenceThreshold.Text();
    frmSilenceRemove->CommandCancel.Click();
  });
  // The box starts again at 1000 because OK unloaded the form, while the accepted 2000 lives on in
  // m_nSilenceThreshold. Cancelling leaves that field alone.
  EXPECT_EQ(shown, "1000");
  EXPECT_EQ(frmSilenceRemove->m_nSilenceThreshold, 2000);
  EXPECT_EQ(f().Check2.Value(), vbUnchecked);

  tick(f().Check20, [this](Form&) {
    auto& d = frmDeClick.get();
    d.TextSensitivity.setText("101");
    script().answerMsgBox(vbOK);
    d.CommandOK.Click();
    EXPECT_EQ(script().last().text, "Please, enter a value between 0 and 100");
    EXPECT_TRUE(d.Visible());
    // The upper bound is inclusive: 101 was refused, 100 passes.
    d.TextSensitivity.setText("100");
    d.CommandOK.Click();
  });
  EXPECT_EQ(frmDeClick->m_nSensitivity, 100);
  EXPECT_EQ(frmDeClick->m_bRecoverPitch, 1);

  tick(f().Check15, [this](Form&) {
    auto& d = frmDeHiss.get();
    EXPECT_EQ(d.ComboWindowType.Text(), "HANNING");
    const struct {
      TextBox* box;
      const char* text;
      const char* message;
    } bad[] = {{&d.TextNoiseGain, "1", "Please, enter a value between 0 and -100"},
               {&d.TextNoiseGain, "-101", "Please, enter a value between 0 and -100"},
               {&d.TextWindowSize, "-5", "Please, enter a positive numerical value"},
               {&d.TextFreqSmoothing, "", "Please, enter a numerical value"}};
    for (const auto& c : bad) {
      const QString before = c.box->Text();
      c.box->setText(c.text);
      script().answerMsgBox(vbOK);
      d.CommandOK.Click();
      EXPECT_EQ(script().last().text, c.message) << c.text;
      EXPECT_TRUE(d.Visible());
      // Puts the good text back so that only one box is wrong in the next round and the message
      // can be tied to it.
      c.box->setText(before);
    }
    d.TextNoiseGain.setText("-100");
    d.sendKey('A', 0, &d.TextNoiseGain);  // only digits, "-" and Backspace
    EXPECT_EQ(d.TextNoiseGain.Text(), "-100");
    d.CommandOK.Click();
  });
  EXPECT_FALSE(frmDeHiss->Visible());
  EXPECT_EQ(frmDeHiss->m_nWindowType, 4);
  EXPECT_EQ(frmDeHiss->m_nNoiseGain, -100);
  EXPECT_FLOAT_EQ(frmDeHiss->m_fAttackDecayTimeInSec, 0.2f);
}

TEST_F(NoiseAndToolDialogsTest, FilterDialogKeepsItsEntriesAndReportsResults) {
  load(sine(440, 0.5, 8000, 2, 0.5));
  QStringList captions;
  // Starts as true so that the false expected later can only come from the low-pass dialog.
  bool freq2 = true;
  script().answerModal([&](Form&) {
    captions << frmFilters->Caption();
    frmFilters->TextFrequency1.setText("300");
    frmFilters->TextFrequency2.setText("3000");
    frmFilters->OptionKaiser.setValue(true);
    frmFilters->CommandOK.Click();
  });
  w().mnuEffectsApplyBandPass.Click();
  script().answerModal([&](Form&) {
    captions << frmFilters->Caption();
    freq2 = frmFilters->TextFrequency2.Enabled();
    // Entries from the band-pass run are still there when the low-pass dialog opens; only the
    // caption and the use of the second frequency change.
    EXPECT_EQ(frmFilters->TextFrequency1.Text(), "300");
    EXPECT_TRUE(frmFilters->OptionKaiser.Value());
    EXPECT_TRUE(frmFilters->TextGain.Enabled());
    // Half of 8000 Hz is 4000. The dialog accepts 30000 all the same, and the failure is reported
    // once the filter is applied.
    frmFilters->TextFrequency1.setText("30000");  // beyond half the rate
    frmFilters->CommandOK.Click();
  });
  script().answerMsgBox(vbOK).answerMsgBox(vbOK);  // the engine's edit message, then the filter's
  w().mnuEffectsApplyLowPass.Click();
  EXPECT_EQ(captions, QStringList({"BAND-PASS Filter", "LOW-PASS Filter"}));
  EXPECT_FALSE(freq2);
  EXPECT_EQ(script().last().text, "Parameter out of range");
  EXPECT_EQ(frmFilters->m_nFilterName, 6);

  e().CloseSound();  // the control's own failure
  script().answerModal([](Form&) {
    frmFilters->TextFrequency1.setText("1000");
    frmFilters->CommandOK.Click();
  });
  script().answerMsgBox(vbOK);
  w().mnuEffectsApplyHighPass.Click();
  // With no sound loaded the message differs from the out-of-range one, and only one box appears,
  // so one answer is queued.
  EXPECT_EQ(script().last().text, "Error applying filter");

  // An emptied box keeps the dialog open; Cancel skips the filter.
  script().answerModal([this](Form&) {
    frmFilters->TextGain.setText("");
    script().answerMsgBox(vbOK);
    frmFilters->CommandOK.Click();
    EXPECT_EQ(script().last().text, "Please, enter a numerical value");
    frmFilters->CommandCancel.Click();
  });
  w().mnuEffectsApplyHighPass.Click();
  // The sound is still closed, so a filter that ran after Cancel would have raised an error
  // message for which no answer is queued.
  EXPECT_EQ(frmFilters->m_nUserResponse, 2);
}

TEST_F(NoiseAndToolDialogsTest, ARunShowsTheFilterDialogAndHissNotePerFile) {
  QDir().mkpath(tempPath("out"));
  for (const char* n : {"a", "b", "c"}) {
    const QString p = tempPath(QString("in/%1.wav").arg(n));
    ASSERT_TRUE(writeWav(p, sine(440, 1.0, 44100, 2, 0.3)));
    f().lstFiles.AddItem(p);
  }
  f().txtPath.setText(tempPath("out") + "/");
  // The filter boxes are ticked directly, without a queued answer: their dialog appears during the
  // run, once per file, and not on the tick as with the hiss box.
  f().Check44.setValue(vbChecked);
  f().Check43.setValue(vbChecked);
  tick(f().Check15, [](Form&) { frmDeHiss->CommandOK.Click(); });
  QStringList seen;
  // The answers for the full run are queued in advance, for each file the hiss note and then two
  // filter dialogs.
  for (int file = 0; file < 3; ++file) {
    script().answerMsgBox(vbOK);  // the hiss note
    for (int filter = 0; filter < 2; ++filter)
      script().answerModal([&, file, filter](Form&) {
        // file and filter are captured by value because this runs long after the loops have ended.
        // Only the second file's band-pass is cancelled; its low-pass must still be offered.
        seen << frmFilters->Caption();
        (file == 1 && filter == 0 ? frmFilters->CommandCancel : frmFilters->CommandOK).Click();
      });
  }
  script().answerMsgBox(vbOK);
  f().Option3.setValue(true);
  f().Button6.Click();
  frmExport->CommandOK.Click();
  EXPECT_EQ(seen, QStringList({"BAND-PASS Filter", "LOW-PASS Filter", "BAND-PASS Filter", "LOW-PASS Filter",
                               "BAND-PASS Filter", "LOW-PASS Filter"}));
  // The completion text is a message box too, so the notes are picked out by their opening words.
  int notes = 0;
  for (const auto& m : script().shownOf(DialogScript::Kind::MsgBox))
    notes += m.text.startsWith("In this sample the noise profile is taken from the first 800 milliseconds") ? 1 : 0;
  EXPECT_EQ(notes, 3);
  EXPECT_EQ(script().last().text, "Transformation completed.");
  EXPECT_EQ(f().Check44.Value(), vbChecked);  // Cancel skipped the filter for one file only
}

TEST_F(NoiseAndToolDialogsTest, BackgroundLoopsAndToolsPlaceTheirSound) {
  const QString background = tempPath("bg.wav");
  ASSERT_TRUE(writeWav(background, constant(0.25f), -32));
  tick(f().Check12, [this, background](Form&) {
    // Browse opens the file dialog from inside the modal form, so its answer is queued here, just
    // before the click.
    script().answerOpen({background});
    frmChooseBackgroundFile->CommandBrowse.Click();
    frmChooseBackgroundFile->CommandOK.Click();
  });
  EXPECT_EQ(script().shownOf(DialogScript::Kind::Open).front().filter, soundFileFilter());
  // section takes the part before the first bar, which lists the patterns, and counts them.
  EXPECT_EQ(soundFileFilter().section('|', 0, 0).count("*."), 31);
  EXPECT_EQ(frmChooseBackgroundFile->m_strPathname, background);
  EXPECT_TRUE(frmChooseBackgroundFile->m_bLoop);

  Sound five = constant(0.0f);
  five.samples.assign(size_t(2 * 8000 * 5), 0.0f);
  load(five);
  w().mnuToolsApplyBackground.Click();
  std::vector<float> v = held();
  // Four seconds plus five frames in: a one-second background gets here only by looping.
  EXPECT_NEAR(v[2 * 8000 * 4 + 10], 0.25f, 1e-3);  // covered in the fifth second too
  load(five);
  frmChooseBackgroundFile->CheckLoop.setValue(vbUnchecked);
  // The form is worked directly, without being shown: its OK stores the new loop setting, which
  // the command then reads.
  frmChooseBackgroundFile->CommandOK.Click();
  w().mnuToolsApplyBackground.Click();
  v = held();
  EXPECT_NEAR(v[2 * 4000], 0.25f, 1e-3);
  // Frame 16000 is at two seconds, past the end of the background when it plays once.
  EXPECT_EQ(v[2 * 8000 * 2], 0.0f);  // the background's one second only

  // A missing background: the load message, the sound kept.
  frmChooseBackgroundFile->TextPathname.setText(tempPath("missing.wav"));
  frmChooseBackgroundFile->CommandOK.Click();
  // Queued only after OK, since the message comes from the command and not from the dialog, which
  // takes the path as typed.
  script().answerMsgBox(vbOK);
  w().mnuToolsApplyBackground.Click();
  EXPECT_TRUE(script().last().text.startsWith("Cannot load file " + tempPath("missing.wav") + " due to error "));

  // Inserted silence goes at the selection's start, which it clears first.
  load(constant(0.5f));
  e().WaveAnalyzer().SetSelection(1, 1000, 5000);
  script().answerModal([](Form&) {
    frmSilence->TextSilenceLength.setText("500");
    frmSilence->CommandOK.Click();
  });
  w().mnuToolsInsertSilence.Click();
  // 500 ms at 8000 Hz are 4000 frames. They are added and not swapped for the 4000 selected
  // frames, so the length grows to 12000.
  EXPECT_EQ(e().SoundLength(), 8000 + 4000);
  int32_t available = 0, b = 0, end = 0;
  e().WaveAnalyzer().GetSelection(available, b, end);
  EXPECT_EQ(available, 0);
  v = held();
  EXPECT_EQ(v[2 * 1200], 0.0f);
  // Frame 999 is the last before the inserted gap and keeps its level; frame 1200 lies inside it.
  EXPECT_EQ(v[2 * 999], 0.5f);
  script().answerModal([](Form&) { frmSilence->CommandCancel.Click(); });
  w().mnuToolsInsertSilence.Click();
  // Cancel leaves -1 as the length, and the sound stays at 12000 frames.
  EXPECT_EQ(frmSilence->m_nSilenceLengthInMs, -1);
  EXPECT_EQ(e().SoundLength(), 12000);

  script().answerOpen({background});
  w().mnuToolsAppendSound.Click();
  EXPECT_EQ(e().SoundLength(), 12000 + 8000);
  EXPECT_EQ(script().last().title, "Load a sound file");
}

}  // namespace

namespace {

TEST_F(NoiseAndToolDialogsTest, AllEighteenBoxesApplyInChainOrder) {
  // Tones apart in the two channels, so that vocal reduction leaves them.
  const QString in = tempPath("in/all.wav");
  ASSERT_TRUE(writeWav(in, concat({stereoTones(440, 660, 1.0), silence(0.6, 44100, 2), stereoTones(440, 660, 0.4)})));
  const QString background = tempPath("bg.wav");
  ASSERT_TRUE(writeWav(background, sine(880, 0.5, 44100, 2, 0.1)));
  f().lstFiles.AddItem(in);
  f().txtPath.setText(tempPath("out") + "/");
  QDir().mkpath(tempPath("out"));
  const auto boxes = f().chainBoxes();
  for (int row = 0; row < kChainRows; ++row) {
    CheckBox* box = boxes[size_t(row)];
    ASSERT_EQ(box->Name(), kChainTickBoxes[row]);
    if (box->Value() == vbChecked) continue;  // the equaliser
    // An answer may be queued only where the tick itself opens a dialog, or it would be left over.
    // Going by the order expected below, rows 2, 5 and 6 are reverse, DC offset and normalise,
    // while 14 to 16 are the filters, whose dialogs wait for the run.
    const bool hasDialog = w().chainHandler(row) && !QList<int>{2, 5, 6, 14, 15, 16}.contains(row);
    if (hasDialog)
      script().answerModal([background](Form& form) {
        // One answer serves all the dialogs: it fills in the path if the form is the background
        // chooser, then finds the OK button by its name, as the forms have different types.
        if (&form == &frmChooseBackgroundFile.get()) frmChooseBackgroundFile->TextPathname.setText(background);
        for (Control* c : form.controls())
          if (c->Name() == "CommandOK") static_cast<CommandButton*>(c)->Click();
      });
    box->setValue(vbChecked);
  }
  QList<int> ops;
  // Hooked up after the ticking, so the list records only the edits of the run, in the order they
  // start.
  e().EditStart = [&](int op) { ops << op; };
  script().answerMsgBox(vbOK);  // the hiss note
  for (int filter = 0; filter < 3; ++filter) script().answerModal([](Form&) { frmFilters->CommandOK.Click(); });
  script().answerMsgBox(vbOK);
  f().Option3.setValue(true);
  f().Button6.Click();
  frmExport->CommandOK.Click();
  EXPECT_EQ(script().last().text, "Transformation completed.");
  using FX = soundeditor::Effects;
  // The order matters to the sound as well: normalising, for example, comes after the flat volume
  // but before the sliding one. The background mix has no entry in this list.
  EXPECT_EQ(ops, QList<int>({FX::OpVocalRemoval, ActiveSoundEditor::OpRemoveSilence, FX::OpReverse, FX::OpFlatVolume,
                             FX::OpEqualizer, FX::OpDcOffset, FX::OpNormalizeToPeak, FX::OpDmoEffect, FX::OpSlidingVolume,
                             FX::OpPitch, FX::OpVolumeAutomation, FX::OpTempo, FX::OpDeHiss, FX::OpDeClick, FX::OpFilter,
                             FX::OpFilter, FX::OpFilter}));
  // The input lasts 1.0 + 0.6 + 0.4 = 2.0 s, so about 1.4 s should remain. The bounds leave room
  // for small changes of length but exclude a file that kept its silence.
  const double seconds = soxSeconds(tempPath("out/all.wav"));
  EXPECT_GT(seconds, 1.2);
  EXPECT_LT(seconds, 1.6);  // the 0.6 s of silence removed
}

}  // namespace
