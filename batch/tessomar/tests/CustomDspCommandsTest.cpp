// The engine window's custom-DSP and plug-in commands offscreen: our two callbacks frame by frame,
// the libraries loaded from the program folder, the balance and bass-boost dialogs, and plug-ins
// from disk with their dialog.
#include "batch/engine/ModuleCustomDSP.h"
#include "batch/engine/frmBalance.h"
#include "batch/engine/frmBassBoost.h"
#include "batch/engine/frmHostVstEditor.h"
#include "batch/tessomar/frmMain.h"
#include "components/audio/device/Devices.h"
#include "components/soundeditor/effects/Effects.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>

using namespace platform::ui;
using namespace suite::test;
using namespace batch;
using tessomar::frmMain;

namespace {

using Frames = std::vector<float>;

// Frames the internal reverb has been given, so that a flush can bring its position back to 0.
int64_t echoFrames = 0;

// Gives the callback its length in bytes: a stereo frame is two 4-byte floats, so 600 frames are
// 4800 bytes. The callback keeps its echo between calls, so each frame passed to it has to be
// counted here for flushEcho to find its place.
void reverb(float* frames, int64_t count) {
  ReverbDspCallback(frames, int32_t(count * 8), 0);
  echoFrames += count;
}

// Silence through the echo until its memory has died away (halving per pass), ending at
// position 0.
void flushEcho() {
  Frames quiet(2 * 1200, 0.f);
  // The remainder leaves 1 to 1200 frames, so the buffer is never overrun. With echoFrames at 3601
  // the remainder is 1, and 1199 frames of silence bring the count to 4800, a multiple of 1200.
  reverb(quiet.data(), 1200 - echoFrames % 1200);
  // Halving 200 times takes a full-scale sample below the smallest float, so the memory ends at
  // exactly 0 and the tests can compare with EXPECT_EQ. Without the refill in each pass, the echo
  // just written would be fed back in as input.
  for (int pass = 0; pass < 200; ++pass) {
    std::fill(quiet.begin(), quiet.end(), 0.f);  // the callback writes its output here
    reverb(quiet.data(), 1200);
  }
}

// Interleaved stereo silence with one impulse in frame 0; frames must be at least 1. Frame n of
// the result starts at index 2 * n.
Frames withFrame(int64_t frames, float l, float r) {
  Frames f(size_t(2 * frames), 0.f);
  f[0] = l;
  f[1] = r;
  return f;
}

TEST(ModuleCustomDspTest, ReverbEchoesAcrossChannelsAndCarriesOver) {
  flushEcho();
  Frames f = withFrame(2401, 1, 1);
  reverb(f.data(), 2401);
  EXPECT_EQ(f[0], 1.f);
  EXPECT_EQ(f[2 * 1200], 0.5f);
  EXPECT_EQ(f[2 * 1200 + 1], 0.5f);
  EXPECT_EQ(f[2 * 2400], 0.25f);
  EXPECT_EQ(f[2 * 2400 + 1], 0.25f);
  flushEcho();
  Frames g = withFrame(1201, 1, 0);
  reverb(g.data(), 600);  // two calls: the echo goes on across them
  reverb(g.data() + 2 * 600, 601);
  EXPECT_EQ(g[2 * 1200], 0.f);
  EXPECT_EQ(g[2 * 1200 + 1], 0.5f);
}

// A negative percentage lowers the right channel and a positive one the left: -50 leaves left at 1
// and right at 0.5, 25 gives left 0.75. The 16 bytes are two stereo frames, so the pattern must
// repeat in the second.
TEST(ModuleCustomDspTest, BalanceScalesOneChannel) {
  const struct {
    int16_t b;
    float l, r;
  } cases[] = {{-50, 1, 0.5f}, {25, 0.75f, 1}, {0, 1, 1}, {-100, 1, 0}, {100, 0, 1}};
  for (const auto& c : cases) {
    nBalancePercent = c.b;
    Frames f = {1, 1, 1, 1};
    BalanceDspCallback(f.data(), 16, 0);
    EXPECT_EQ(f, (Frames{c.l, c.r, c.l, c.r})) << c.b;
  }
  // The percentage is a global, so it is put back for whatever runs next in this process.
  nBalancePercent = 0;
}

// The editor sits at 8, 96. A width of 800 needs 8 + 800 + 16 = 824, and a height of 300 needs 96
// + 300 + 10 = 406; each dimension grows on its own. In the last case 96 + 233 just reaches 329,
// and the size stays as it was.
TEST(ModuleCustomDspTest, HostWindowGrowsForTheEditorOnly) {
  const QSize host(528, 329);
  EXPECT_EQ(vstHostSize(host, host, {8, 96}, {800, 100}), QSize(824, 329));
  EXPECT_EQ(vstHostSize(host, host, {8, 96}, {100, 300}), QSize(528, 406));
  EXPECT_EQ(vstHostSize({900, 500}, host, {8, 96}, {800, 300}), QSize(900, 500));  // never shrinks
  EXPECT_EQ(vstHostSize(host, host, {8, 96}, {528, 233}), host);
}

class CustomDspCommandsTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    audio::useSteppedFileOutput(tempPath("heard.wav"));
  }
  void TearDown() override {
    // ownProgramFolder changes the variable for the whole process, so each test ends by pointing
    // it back at the built libraries.
    qputenv("SUITE_PROGRAM_DIR", SUITE_PROGRAM_DIR);
    UiTest::TearDown();
  }
  tessomar::frmMainForm& f() {
    if (!frmMain->Loaded()) frmMain->Show();
    return frmMain.get();
  }
  EngineWindow& w() { return f().engine; }
  ActiveSoundEditor& e() { return f().ActiveSoundEditor1; }
  // Synchronous mode is set first so that the sound is there when LoadSound returns. A failed
  // ASSERT leaves only this helper, not the calling test.
  void load(const Sound& s) {
    e().SetSynchronousMode(1);
    const QString p = tempPath(QString("s%1.wav").arg(++files_));
    ASSERT_TRUE(writeWav(p, s, -32));
    ASSERT_EQ(e().LoadSound(p), 0);
  }
  void load(const Frames& stereo) {
    Sound s;
    s.channels = 2;
    s.samples = stereo;
    load(s);
  }
  // Reads the editor's present sound by exporting all of it and reading the file back. Tests
  // compare the result exactly with what they loaded, so the export settings must not round the
  // samples. The file counter is shared with load, so no name is used twice.
  Frames held() {
    e().EncodeFormats().FormatKind = audio::KindWav;
    e().EncodeFormats().WAV.EncodeMode = 4;
    const QString p = tempPath(QString("held%1.wav").arg(++files_));
    EXPECT_EQ(e().ExportToFile(e().SampleRate(), e().Channels(), 0, 0, -1, p), 0);
    return readWav(p).samples;
  }
  // Our DSP libraries in a program folder of the test's own, which the test may change.
  QString ownProgramFolder() {
    // Call it once per test and before the command that loads a library: QFile::copy does not
    // overwrite, so a second call would fail its expectations.
    const QString dir = tempPath("program");
    QDir().mkpath(dir);
    for (const char* lib : {"MyCustomDSP.so", "MyCustomDSPWithUI.so"})
      EXPECT_TRUE(QFile::copy(QString(SUITE_PROGRAM_DIR) + "/" + lib, dir + "/" + lib)) << lib;
    qputenv("SUITE_PROGRAM_DIR", dir.toLocal8Bit());
    return dir;
  }
  // The balance dialog answered with a value.
  void answerBalance(int value, bool ok = true) {
    // Only queues the answer; it runs later, inside the Click that opens the dialog. That is why
    // value and ok are captured by copy: this function has returned by then.
    script().answerModal([this, value, ok](Form&) {
      // Read before the button is clicked, because OK unloads the form.
      aboutVisible_ = frmBalance->CommandAboutBox.Visible();
      frmBalance->SliderBalance.setValue(value);
      (ok ? frmBalance->CommandOK : frmBalance->CommandCancel).Click();
    });
  }
  int files_ = 0;
  bool aboutVisible_ = false;
};

TEST_F(CustomDspCommandsTest, InternalAndExternalDspsGiveTheSameFrames) {
  flushEcho();
  load(withFrame(600, 1, 1));
  w().mnuEffectsApplyReverbInternal.Click();
  EXPECT_NE(w().m_idDspReverbInternal, 0);
  load(Frames(2 * 1200, 0.f));
  w().mnuEffectsApplyReverbInternal.Click();  // the echo of the last application comes back
  // The menu command runs the same callback without going through reverb, so its frames are added
  // by hand. The first 600 frames left the position at 600, which is why the impulse returns at
  // frame 600 of the second sound.
  echoFrames += 600 + 1200;
  const Frames carried = held();
  EXPECT_EQ(carried[2 * 600], 0.5f);
  EXPECT_EQ(carried[2 * 600 + 1], 0.5f);

  load(withFrame(1300, 1, 0));
  w().mnuEffectsApplyReverbExternal.Click();
  const Frames external = held();
  EXPECT_EQ(external[2 * 1200], 0.f);
  EXPECT_EQ(external[2 * 1200 + 1], 0.5f);

  const Frames ones(2 * 100, 1.f);
  load(ones);
  answerBalance(-50);
  w().mnuEffectsApplyBalanceInternal.Click();
  EXPECT_FALSE(aboutVisible_);  // the internal DSP has no about box
  const Frames internal = held();
  EXPECT_EQ(internal[0], 1.f);
  EXPECT_EQ(internal[1], 0.5f);
  load(ones);
  answerBalance(-50);
  w().mnuEffectsApplyBalanceExternal.Click();
  EXPECT_EQ(held(), internal);
  EXPECT_TRUE(aboutVisible_);
  EXPECT_FALSE(frmBalance->Loaded());  // unloaded at OK

  // Cancel applies nothing; the kept percentage stays for the next showing.
  load(ones);
  answerBalance(25, false);
  w().mnuEffectsApplyBalanceInternal.Click();
  EXPECT_EQ(held(), ones);
  EXPECT_EQ(frmBalance->m_nBalancePercentage, 25);
}

TEST_F(CustomDspCommandsTest, AMissingLibraryIsReportedAndTriedAgain) {
  const QString dir = ownProgramFolder();
  load(Frames(2 * 100, 0.25f));
  ASSERT_TRUE(QFile::rename(dir + "/MyCustomDSP.so", dir + "/MyCustomDSP.so.away"));
  script().answerMsgBox(vbOK);
  w().mnuEffectsApplyReverbExternal.Click();
  EXPECT_EQ(script().last().text, "Cannot load MyCustomDSP.dll");
  // The id stays 0 after a failure, which lets the next click try the load again. No message box
  // answer is queued for that click, as none should appear.
  EXPECT_EQ(w().m_idDspReverbExternal, 0);
  ASSERT_TRUE(QFile::rename(dir + "/MyCustomDSP.so.away", dir + "/MyCustomDSP.so"));
  w().mnuEffectsApplyReverbExternal.Click();
  EXPECT_NE(w().m_idDspReverbExternal, 0);

  QFile::remove(dir + "/MyCustomDSPWithUI.so");
  script().answerMsgBox(vbOK);
  w().mnuEffectsApplyBassBoostExternal.Click();
  EXPECT_EQ(script().last().text, "Cannot load MyCustomDSPWithUI.dll");
}

TEST_F(CustomDspCommandsTest, BassBoostShowsTheLibraryEditorAtTheReferenceLabel) {
  load(sine(60, 1.0, 44100, 2, 0.1));
  QPoint at;
  script().answerModal([&](Form& form) {
    auto* editor = form.window()->findChild<QWidget*>("BassBoostEditor");
    // If the editor is not found, the position stays at 0, 0 and the check after the click fails
    // instead of the test crashing here.
    if (editor) at = editor->pos();
    frmBassBoost->CommandOK.Click();
  });
  w().mnuEffectsApplyBassBoostExternal.Click();
  EXPECT_EQ(at, QPoint(16, 72));  // 240, 1080 twips
  EXPECT_TRUE(frmBassBoost->Loaded());  // hidden, not unloaded
  EXPECT_FALSE(frmBassBoost->Visible());
  const Frames boosted = held();
  Frames left;
  // Skips the first half second so the filter has settled, and takes every second sample, the left
  // channel. More than 10 dB means the 0.1 tone has to come out above about 0.316.
  for (size_t i = 22050 * 2; i < boosted.size(); i += 2) left.push_back(boosted[i]);
  EXPECT_GT(toDb(toneAmplitude(left, 44100, 60) / 0.1), 10.0);

  // Cancel the second time: nothing applied, the editor placed once.
  load(sine(60, 0.5, 44100, 2, 0.1));
  const Frames before = held();
  script().answerModal([](Form&) { frmBassBoost->CommandCancel.Click(); });
  w().mnuEffectsApplyBassBoostExternal.Click();
  EXPECT_EQ(held(), before);
}

TEST_F(CustomDspCommandsTest, PluginsNeedStereoAndAFailedLoadFreesThePrevious) {
  load(sine(440, 0.2, 44100, 1));
  // Both commands are refused before any file is asked for, so two message box answers are queued
  // and no open dialog answer.
  script().answerMsgBox(vbOK).answerMsgBox(vbOK);
  w().mnuEffectsApplyVstFromDisk.Click();
  w().mnuEffectsApplyKarmaFxEq.Click();
  for (const auto& shown : script().shownOf(DialogScript::Kind::MsgBox))
    EXPECT_EQ(shown.text, "The current song is not Stereo so VST effects cannot be applied");
  EXPECT_EQ(w().m_idVstKarmaFxEq, 0);

  // A plug-in without controls is applied without its dialog.
  const Sound s = sine(440, 0.5, 44100, 2, 0.4);
  load(s);
  script().answerOpen({QString(SUITE_TEST_LV2_DIR) + "/halve.so"});
  w().mnuEffectsApplyVstFromDisk.Click();
  const int32_t first = w().m_idVstFromFile;
  ASSERT_NE(first, 0);
  // Half the amplitude is 20 * log10(0.5), about -6.02 dB.
  EXPECT_NEAR(rmsDb(held()) - rmsDb(s.samples), -6.02, 0.05);

  const QString junk = writeFile(tempPath("junk.dll"), "not a plug-in");
  script().answerOpen({junk}).answerMsgBox(vbOK);
  w().mnuEffectsApplyVstFromDisk.Click();
  EXPECT_EQ(script().last().text, "Cannot load VST effect " + junk);
  EXPECT_EQ(w().m_idVstFromFile, 0);
  // The old id is kept in first because the failed load has already set the form's own id to 0.
  EXPECT_EQ(e().Effects().pluginEffect(first), nullptr);  // freed before the load
}

TEST_F(CustomDspCommandsTest, PluginDialogShowsTheDescriptorProgramsAndEditor) {
  const char* amp = "/usr/lib/lv2/amp-swh.lv2/plugin-linux.so";
  if (!QFile::exists(amp)) GTEST_SKIP() << "swh-lv2 not installed";
  load(sine(440, 0.5, 44100, 2, 0.2));
  QString descriptor, hideCaption;
  // Starts as true so that the later EXPECT_FALSE also proves that the dialog was shown and read.
  bool programs = true;
  script().answerOpen({amp}).answerModal([&](Form&) {
    descriptor = frmHostVstEditor->LabelVstDescriptor.Caption();
    programs = frmHostVstEditor->ComboVstPrograms.Enabled();
    // The first click hides the editor and turns the caption into the offer to display it, which
    // is read at once; the second click brings the editor back before Cancel.
    frmHostVstEditor->CommandHideEditor.Click();
    hideCaption = frmHostVstEditor->CommandHideEditor.Caption();
    frmHostVstEditor->CommandHideEditor.Click();
    frmHostVstEditor->CommandCancel.Click();
  });
  const Frames before = held();
  w().mnuEffectsApplyVstFromDisk.Click();
  EXPECT_TRUE(descriptor.startsWith("Simple amplifier ver. ")) << descriptor.toStdString();
  EXPECT_TRUE(descriptor.contains(" developed by ")) << descriptor.toStdString();
  EXPECT_FALSE(programs);
  EXPECT_EQ(hideCaption, "Display VST's User Interface");
  EXPECT_EQ(held(), before);  // Cancel applies nothing
  EXPECT_FALSE(frmHostVstEditor->Loaded());
}

}  // namespace
