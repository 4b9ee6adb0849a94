// "Add to Presets" and the presets window, through the generator window.
#include "generator/Form1.h"
#include "generator/frmPresets.h"
#include "platform/ui/testing/UiTest.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace morquel;
using namespace platform::ui;

namespace {

struct SilentSound : SoundOut {
  void play(const QByteArray&, bool) override {}
  void stop() override {}
};

// The preset that an untouched generator window must write, compared byte for byte.
const char* const kStartPreset =
    "\r\nName = Start\r\npFIndex = 2\r\npEcho = 1\r\npEchoMul = 7\r\npStagger = 0\r\npRamp = 0\r\n"
    "pRampFrac = .14\r\npReverse = 0\r\npAmp = .7019257\r\npFreq = 300\r\npDuration = 2\r\n"
    "pSampleRate = 4\r\npAbs = 0\r\npRepeat = 0\r\npRepeatMul = 2\r\npBitnum = 0\r\n";

}  // namespace

class MorquelPresetsWindow : public test::UiTest {
protected:
  // The order matters: the base class prepares the temporary folder, the environment variable is
  // set next, and the form is built and loaded last, so it finds the test's folder whenever it
  // looks the variable up.
  void SetUp() override {
    UiTest::SetUp();
    oldProgramDir_ = qgetenv("SUITE_PROGRAM_DIR");
    // section drops the last path part, "x", and leaves the folder ".../program".
    programDir_ = tempPath("program/x").section('/', 0, -2);
    qputenv("SUITE_PROGRAM_DIR", programDir_.toLocal8Bit());
    form_ = std::make_unique<Form1>(std::make_unique<SilentSound>());
    form_->Load();
  }
  // Undoes SetUp in reverse: the form goes while the variable still names the test folder, and the
  // old value is put back before the base class cleans up.
  void TearDown() override {
    form_.reset();
    qputenv("SUITE_PROGRAM_DIR", oldProgramDir_);
    UiTest::TearDown();
  }
  Form1& f() { return *form_; }
  QString path() const { return programDir_ + "/Presets.txt"; }
  // A missing file and an empty one both give an empty array, so tests that care about the
  // difference ask QFile::exists.
  QByteArray contents() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Replaces the whole file. The bytes are on disk when this returns, because the QFile closes as
  // it leaves scope. A failed ASSERT here leaves this helper but does not stop the calling test.
  void write(const QByteArray& text) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QString programDir_;
  QByteArray oldProgramDir_;
  std::unique_ptr<Form1> form_;
};

TEST_F(MorquelPresetsWindow, AddWithStartSettingsWritesTheSeventeenLines) {
  // Both answers must be queued before the click, which does not return until its boxes are
  // answered. Without a file the question about making one comes first, then the name.
  script().answerMsgBox(vbYes).answerInput("Start");
  f().mnuAdd2.Click();
  const auto shown = script().shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Make new Presets.txt file");
  EXPECT_EQ(shown[0].title, "Add to Presets");
  EXPECT_EQ(shown[0].icon, vbQuestion);
  EXPECT_EQ(shown[1].text, "ENTER VORLAN NAME");
  EXPECT_EQ(shown[1].title, "Add to Presets");
  // The name box sits near the screen's top-left corner, not centred.
  EXPECT_TRUE(shown[1].positioned);
  EXPECT_EQ(QPoint(shown[1].x, shown[1].y), QPoint(95, 95));
  EXPECT_EQ(contents(), QByteArray(kStartPreset));

  // With a file there, the name is asked for at once and the preset appended.
  script().clearShown();
  // A single answer is enough now, since the file exists and the question is skipped.
  script().answerInput("  Wide  ");
  f().mnuAdd2.Click();
  EXPECT_EQ(script().last().text, "Enter name");
  EXPECT_TRUE(contents().startsWith(kStartPreset));
  // mid steps over the first preset, so the check lands on the first byte of the second one.
  EXPECT_TRUE(contents().mid(int(strlen(kStartPreset))).startsWith("\r\nName =   Wide  \r\npFIndex = 2\r\n"));
}

TEST_F(MorquelPresetsWindow, RefusedNamesAndAnswersLeaveTheFileAlone) {
  // Answering No ends the command before a name is asked for, so no other answer is queued.
  script().answerMsgBox(vbNo);
  f().mnuAdd2.Click();
  EXPECT_FALSE(QFile::exists(path()));

  // Agreeing to a new file and then cancelling the name must not leave an empty file: the file is
  // made when there is a preset to put in it.
  script().answerMsgBox(vbYes).cancelInput().answerMsgBox(vbOK);
  f().mnuAdd2.Click();
  EXPECT_EQ(script().last().text, "No name entered or Cancelled   ");
  EXPECT_EQ(script().last().icon, vbInformation);
  EXPECT_FALSE(QFile::exists(path()));

  write(kStartPreset);
  script().answerInput("Bob's tone").answerMsgBox(vbOK);
  f().mnuAdd2.Click();
  EXPECT_EQ(script().last().title, "Add to Presets");
  EXPECT_TRUE(script().last().text.contains("apostrophe"));
  EXPECT_EQ(contents(), QByteArray(kStartPreset));
}

TEST_F(MorquelPresetsWindow, WriteFailureLeavesNoPartialPreset) {
  QDir().mkpath(path());  // "Presets.txt" is a folder: it cannot be written
  // A folder under that name does not count as an existing presets file, so the question about
  // making one still comes first.
  script().answerMsgBox(vbYes).answerInput("X").answerMsgBox(vbOK);
  f().mnuAdd2.Click();
  EXPECT_EQ(script().last().text, "Error writing Presets.txt");
  EXPECT_EQ(script().last().icon, vbCritical);
  EXPECT_TRUE(QFileInfo(path()).isDir());
  // The folder itself remains, but no ordinary file may be left beside it.
  EXPECT_EQ(QDir(programDir_).entryList(QDir::Files).size(), 0);
}

TEST_F(MorquelPresetsWindow, MissingOrEmptyFileSaysNotThere) {
  // The pass without a file has to run first, because write("") creates one. Both passes must end
  // in the same message, with the window not loaded.
  for (bool empty : {false, true}) {
    if (empty) write("");
    script().answerMsgBox(vbOK);
    f().mnuPresets.Click();
    EXPECT_EQ(script().last().text, " Presets.txt not there    ");
    EXPECT_EQ(script().last().title, "Loading");
    EXPECT_EQ(script().last().icon, vbInformation);
    EXPECT_FALSE(f().presetsWindow().Loaded());
  }
}

TEST_F(MorquelPresetsWindow, ListsNamesAndAppliesByPositionFirstDuplicateWins) {
  // Two presets share the name "Low" and differ in their formula, 10 and 19, which shows which one
  // was applied. "Broken" has a formula out of range and too few value lines.
  const QByteArray file =
      "\r\nName = Low\r\npFIndex = 10\r\npEcho = 0\r\npEchoMul = 3\r\npStagger = 1\r\npRamp = 2\r\n"
      "pRampFrac = 0\r\npReverse = 1\r\npAmp = .5\r\npFreq = 110\r\n' comment\r\npDuration = .5\r\n"
      "pSampleRate = 2\r\npAbs = 1\r\npRepeat = 1\r\npRepeatMul = 4\r\npBitnum = 1\r\n"
      "\r\n\r\nName = Low\r\npFIndex = 19\r\npEcho = 0\r\npEchoMul = 3\r\npStagger = 0\r\npRamp = 2\r\n"
      "pRampFrac = 0\r\npReverse = 0\r\npAmp = .5\r\npFreq = 110\r\npDuration = .5\r\n"
      "pSampleRate = 2\r\npAbs = 0\r\npRepeat = 0\r\npRepeatMul = 4\r\npBitnum = 0\r\n"
      "\r\nName = Broken\r\npFIndex = 40\r\n";
  write(file);
  f().mnuPresets.Click();
  frmPresets& p = f().presetsWindow();
  ASSERT_TRUE(p.Loaded());
  EXPECT_TRUE(p.PresetsOpen);
  EXPECT_EQ(p.Caption(), "Presets");
  // "Broken" is listed too; its values are looked at when it is chosen.
  ASSERT_EQ(p.List1.ListCount(), 3);
  EXPECT_EQ(p.List1.List(0), "Low");
  EXPECT_EQ(p.List1.List(2), "Broken");
  EXPECT_EQ(p.lblCount.Caption(), "3");

  // Set by hand so that the check for false further down shows that applying a preset clears it.
  f().PlayedSinceChange = true;
  p.List1.setListIndex(1);  // the second "Low": the first one in the file is applied
  // A reference, so the later checks see the live state, also after the refused preset.
  const GeneratorState& st = f().gen.state;
  EXPECT_EQ(st.FormulaIndex, 10);
  // The list counts from 0 and the formulas from 1, so formula 10 is row 9.
  EXPECT_EQ(f().List1.ListIndex(), 9);
  EXPECT_EQ(f().chkEcho.Value(), 0);
  EXPECT_EQ(f().chkStagger.Value(), 0);  // no stagger without echo
  EXPECT_EQ(st.RampKind, 2);
  EXPECT_FLOAT_EQ(st.RampFrac[0], 0.14f);  // ramp 2 leaves both fractions alone
  EXPECT_FLOAT_EQ(st.RampFrac[1], 0.5f);
  EXPECT_TRUE(st.ReverseOn);
  EXPECT_TRUE(st.AbsoluteOn);
  EXPECT_EQ(f().HS[0].Value(), 16384);  // Round(.5 * 32767), halves to even
  EXPECT_EQ(f().HS[1].Value(), 110);
  // The duration bar counts tenths of a second: .5 s is 5.
  EXPECT_EQ(f().HS[2].Value(), 5);
  EXPECT_EQ(f().Lab[2].Caption(), "Duration =  .5 s");
  // Rate step 2 stands for 11025 Hz.
  EXPECT_EQ(st.SampleRate, 11025);
  EXPECT_EQ(f().chkRepeat.Value(), 1);
  EXPECT_TRUE(st.RepeatOn);
  EXPECT_FLOAT_EQ(st.RepeatCount, 4);
  EXPECT_EQ(st.BitsIndex, 1);
  EXPECT_TRUE(f().optBit[1].Value());
  EXPECT_EQ(f().cmdSave.Caption(), "SaveWAV (16 bit mono)");
  EXPECT_EQ(f().gen.header.SampleRate, 11025u);
  EXPECT_EQ(f().gen.header.BitsPerSample, 16);
  // 11025 samples a second of 2 bytes each; the header has to follow both the new rate and the new
  // width.
  EXPECT_EQ(f().gen.header.ByteRate, 22050u);
  EXPECT_FALSE(f().PlayedSinceChange);
  EXPECT_FALSE(f().Loading);
  EXPECT_TRUE(p.Loaded());  // stays open for further tries

  // A preset with values that do not fit changes nothing and closes the window.
  script().answerMsgBox(vbOK);
  p.List1.setListIndex(2);
  EXPECT_EQ(script().last().text, "Error extracting values");
  EXPECT_EQ(script().last().title, "Presets");
  EXPECT_EQ(script().last().icon, vbCritical);
  // Still the formula of the preset applied before: the values are checked before any control is
  // touched.
  EXPECT_EQ(st.FormulaIndex, 10);
  EXPECT_FALSE(p.PresetsOpen);
  // The window is checked for being unloaded after pending events have run, so a close requested
  // from within the list's own event has time to finish.
  DoEvents();
  EXPECT_FALSE(p.Loaded());
}

// Settings go from the controls into the file and back. Echo is not set here; it is on from the
// start, as stagger needs it.
TEST_F(MorquelPresetsWindow, AddThenApplyRoundTripsTheSettings) {
  f().List1.setListIndex(16);
  f().HS[0].setValue(5000);
  f().HS[1].setValue(1234);
  f().HS[2].setValue(37);
  f().HS[3].setValue(3);
  f().chkRepeat.setValue(1);
  f().HSRepeat.setValue(9);
  f().chkStagger.setValue(1);
  f().optBit[1].setValue(true);
  f().gen.state.RampKind = 1;
  // A preset holds a single ramp fraction. For ramp kind 1 it is the one at index 1, which is why
  // this element is set and later compared with rampFrac.
  f().gen.state.RampFrac[1] = 0.25f;
  script().answerMsgBox(vbYes).answerInput("Mine");
  f().mnuAdd2.Click();
  const PresetValues saved = f().currentValues();

  // Back to other settings, then apply the preset.
  f().List1.setListIndex(0);
  // Formula, amplitude, echo, repeat and bit width are moved away from the saved settings, so
  // their return must come from the preset.
  f().HS[0].setValue(100);
  f().chkEcho.setValue(0);
  f().chkRepeat.setValue(0);
  f().optBit[0].setValue(true);
  f().mnuPresets.Click();
  f().presetsWindow().List1.setListIndex(0);
  const PresetValues now = f().currentValues();
  EXPECT_EQ(now.formula, saved.formula);
  EXPECT_EQ(now.echo, 1);
  EXPECT_EQ(now.stagger, 1);
  EXPECT_EQ(now.frequency, 1234);
  // The amplitude survives the seven written digits: 5000 / 32767 is stored as .1525925, and that
  // times 32767 is 4999.998, which rounds to 5000.
  EXPECT_EQ(f().HS[0].Value(), 5000);
  EXPECT_EQ(f().HS[2].Value(), 37);
  EXPECT_EQ(now.rateStep, 3);
  EXPECT_EQ(now.repeat, 1);
  EXPECT_EQ(now.repeatCount, 9);
  EXPECT_EQ(now.bitsIndex, 1);
  EXPECT_EQ(now.rampKind, 1);
  EXPECT_FLOAT_EQ(now.rampFrac, 0.25f);

  // Adding closes the presets window first; closing the generator closes it too.
  script().answerInput("Again");
  f().mnuAdd2.Click();
  EXPECT_FALSE(f().presetsWindow().Loaded());
  f().mnuPresets.Click();
  // Opening the window again reads the file afresh, so the preset just added is counted.
  EXPECT_EQ(f().presetsWindow().List1.ListCount(), 2);
  f().Unload();
  EXPECT_FALSE(f().presetsWindow().Loaded());
}
