// Text to audio: a small text spoken by espeak-ng into "t2a.wav" in the work folder and opened in
// the editor (non-silent, plausible length), the sample format shown is the one written, the
// confirmation, the completion timing, and the failures: missing or empty text file, missing
// speech program, a result over the size limit.
#include "editor/tools/tests/ToolsTestHost.h"
#include "editor/tools/windows/frmT2A.h"

#include <QFile>

namespace quorvel::test {

using namespace suite::test;

namespace {
const QString kSentence = QStringLiteral("Hello there. This short sentence is spoken into a sound file.");
// Interval of the form's completion timer; the file is opened on the third tick, so 3 * 2000 =
// 6000 ms must pass.
constexpr int kTickMs = 2000;
}  // namespace

// Fixture for the global frmT2A form. TestClock moves the completion timer, so no test waits for
// real time. The speech program is a static setting, which is why it is set before each test and
// put back afterwards: a test that points it at a missing file would otherwise affect later ones.
class TextToAudioTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    TextToSpeech::setProgram("espeak-ng");
    work_ = QDir(driveC()).filePath("Quorvel_PRO");
    QDir().mkpath(work_);
    host_ = std::make_unique<TestHost>(tempPath("editor-work"));
  }
  void TearDown() override {
    UiTest::TearDown();
    host_.reset();
    TextToSpeech::setProgram("espeak-ng");
  }
  bool haveSpeech() { return haveTool("espeak-ng"); }

  // The text is flushed and the file closed when f goes out of scope on return, before the form
  // reads it. Each call replaces the same doc.txt.
  QString textFile(const QString& text) {
    const QString p = tempPath("doc.txt");
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    return p;
  }
  QString output() const { return QDir(work_).filePath("t2a.wav"); }
  frmT2AForm& openText(const QString& text) {
    OpenTextForSpeech(*host_, textFile(text));
    return frmT2A.get();
  }
  // Confirms the conversion and lets the completion timer run out.
  void convertAndComplete(frmT2AForm& f) {
    // The answer must be queued before the click, because the box is shown and answered inside
    // Click().
    script().answerMsgBox(vbOK);
    f.BtnEnh17.Click();
    TestClock::advance(3 * kTickMs);
  }
  // A document the conversion must not replace when it fails.
  void loadTone() {
    // An ASSERT in this void helper ends only the helper, not the test. One second of tone gives
    // the 44100 samples that the failure test later expects to find untouched.
    const QString wav = tempPath("tone.wav");
    ASSERT_TRUE(writeWav(wav, sine(440, 1.0)));
    ASSERT_EQ(host_->AudioEditor1().Open(wav), 0);
  }
  int64_t documentSamples() { return host_->AudioEditor1().Position().TotalSamples(); }

  QString work_;
  std::unique_ptr<TestHost> host_;
};

TEST_F(TextToAudioTest, SpeaksTheTextIntoTheEditor) {
  if (!haveSpeech()) GTEST_SKIP() << "espeak-ng missing";
  auto& f = openText(kSentence);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.MainTxtBox.Text(), kSentence);
  ASSERT_GT(f.Combo2.ListCount(), 0);
  // The voice list is filled from the speech program, so this needs espeak-ng; the sample formats
  // in Combo1 do not.
  EXPECT_TRUE(f.Combo2.Text().startsWith("English"));
  EXPECT_EQ(f.Combo3.Text(), "WAV");
  EXPECT_EQ(f.Combo1.ListIndex(), 6);
  EXPECT_EQ(f.Combo1.Text(), "22050 Hz, 16 Bit, Mono");

  script().answerMsgBox(vbOK);
  f.BtnEnh17.Click();
  const auto& box = script().last();
  EXPECT_EQ(box.title, "Confirm...");
  EXPECT_EQ(box.text, "This will load the converted file into the editor.\r\n\r\nAll unsaved work will be lost!  ");
  EXPECT_EQ(box.buttons, vbOKCancel);
  EXPECT_EQ(box.icon, vbExclamation);
  ASSERT_TRUE(QFile::exists(output()));
  EXPECT_FALSE(f.im_recording);
  EXPECT_TRUE(f.Timer3.Enabled());

  // The file opens at the third completion tick, six seconds after the speech ended.
  TestClock::advance(2 * kTickMs);
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.Label3.Visible());
  EXPECT_EQ(f.Label3.Caption(), "Converstion completed!");
  EXPECT_EQ(f.Label3.BackColor(), 32768u);
  EXPECT_EQ(documentSamples(), 0);
  TestClock::advance(kTickMs);
  EXPECT_FALSE(f.Visible());
  // On success the form is hidden but stays loaded, unlike Button4, which unloads it.
  EXPECT_TRUE(f.Loaded());
  EXPECT_FALSE(f.Timer3.Enabled());
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).size() == 1);

  const Sound spoken = readWav(output());
  EXPECT_EQ(spoken.rate, 22050);
  EXPECT_EQ(spoken.channels, 1);
  // Wide limits, since the exact length depends on the voice; they only rule out an empty or
  // runaway result.
  EXPECT_GT(spoken.seconds(), 1.5);
  EXPECT_LT(spoken.seconds(), 15.0);
  EXPECT_GT(rmsDb(spoken.samples), -40.0);
  // Equal counts show that the whole file was loaded into the editor.
  EXPECT_EQ(documentSamples(), spoken.frames());
}

TEST_F(TextToAudioTest, TheSampleFormatShownIsTheOneWritten) {
  if (!haveSpeech()) GTEST_SKIP() << "espeak-ng missing";
  struct Case {
    QString name;
    int rate, channels, bits;
  };
  for (const Case& c : {Case{"44100 Hz, 16 Bit, Stereo", 44100, 2, 16}, Case{"8000 Hz, 8 Bit, Mono", 8000, 1, 8}}) {
    SCOPED_TRACE(c.name.toStdString());
    auto& f = openText("Testing one two three.");
    // Chosen after openText and before the conversion, since the format is taken from the list
    // when the speech is written.
    f.Combo1.setText(c.name);
    convertAndComplete(f);
    QString out;
    ASSERT_EQ(runTool({"soxi", output()}, &out), 0);
    // soxi reads the header independently of the program. The blanks belong to its output layout
    // and must match exactly.
    EXPECT_TRUE(out.contains(QString("Sample Rate    : %1").arg(c.rate))) << out.toStdString();
    EXPECT_TRUE(out.contains(QString("Channels       : %1").arg(c.channels)));
    EXPECT_TRUE(out.contains(QString("Precision      : %1-bit").arg(c.bits)));
    EXPECT_GT(rmsDb(readWav(output()).samples), -40.0);
    EXPECT_EQ(host_->AudioEditor1().FileInfo().SampleRate(), c.rate);
  }
}

TEST_F(TextToAudioTest, CancelInTheConfirmationWritesNothingAndDropsTopmost) {
  // No check for espeak-ng is needed: Cancel ends the work before anything is spoken.
  auto& f = openText(kSentence);
  f.setTopMost(true);
  script().answerMsgBox(vbCancel);
  f.BtnEnh17.Click();
  EXPECT_FALSE(f.TopMost());
  EXPECT_FALSE(QFile::exists(output()));
  EXPECT_FALSE(f.Timer3.Enabled());
  EXPECT_TRUE(f.Visible());
}

TEST_F(TextToAudioTest, MissingTextFileGivesItsErrorAndShowsNothing) {
  script().answerMsgBox(vbOK);
  OpenTextForSpeech(*host_, tempPath("nowhere.txt"));
  EXPECT_EQ(script().last().text, "Path/File access error");
  EXPECT_FALSE(frmT2A->Visible());
}

TEST_F(TextToAudioTest, AnRtfDocumentIsSpokenAsItsText) {
  const QString p = tempPath("doc.rtf");
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Good \\b morning\\b0 .\\par}");
  f.close();
  OpenTextForSpeech(*host_, p);
  // trimmed() removes the line break that the closing \par may leave; what counts is that no
  // control words or font names remain.
  EXPECT_EQ(frmT2A->MainTxtBox.Text().trimmed(), "Good morning.");
}

TEST_F(TextToAudioTest, FailedConversionsSayWhyAndNeverOpenAnOlderFile) {
  struct Case {
    const char* what;
    QString text;
    QString program;
    QString reason;
  };
  const std::vector<Case> cases = {
      {"empty text", "", "espeak-ng", "There is no text to speak."},
      {"blank text", "  \r\n ", "espeak-ng", "There is no text to speak."},
      {"no speech program", kSentence, tempPath("missing/espeak-ng"), "is not installed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextToSpeech::setProgram(c.program);
    // An earlier result lies at the output path. If a failure were ignored, the completion timer
    // could open this file as though it were new.
    const QByteArray older = "RIFF older conversion";
    {
      // The inner block closes the file, so the old bytes are on disk before the conversion
      // starts.
      QFile old(output());
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write(older);
    }
    loadTone();
    auto& f = openText(c.text);
    // Two answers: one for the confirmation, one for the failure message.
    script().answerMsgBox(vbOK).answerMsgBox(vbOK);
    f.BtnEnh17.Click();
    // All three ticks pass, so a file opened late by the timer would show up in the sample count
    // below.
    TestClock::advance(3 * kTickMs);
    const auto& box = script().last();
    EXPECT_TRUE(box.text.startsWith("The text could not be converted to audio.")) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(c.reason)) << box.text.toStdString();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(documentSamples(), 44100);
    QFile old(output());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), older);
    // Unloading lets the next case start with a fresh form.
    f.Button4.Click();
    EXPECT_FALSE(f.Loaded());
  }
}

TEST_F(TextToAudioTest, WithoutTheSpeechProgramTheWindowStillLoads) {
  TextToSpeech::setProgram(tempPath("missing/espeak-ng"));
  auto& f = openText(kSentence);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.Combo2.ListCount(), 0);
  // Only the voice list depends on the program; the format list still has its default entry, 22050
  // Hz mono.
  EXPECT_EQ(f.Combo1.ListIndex(), 6);
}

TEST_F(TextToAudioTest, ASpokenFileOverTwoGigabytesIsNotOpened) {
  if (!haveSpeech()) GTEST_SKIP() << "espeak-ng missing";
  auto& f = openText("Big.");
  script().answerMsgBox(vbOK);
  f.BtnEnh17.Click();
  {
    // The size is checked when the file is opened on the third tick, so the finished result can
    // still be enlarged here, between the speech and its loading.
    QFile big(output());
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    // 2^31 = 2147483648 bytes. The shift is done in 64 bits because the value does not fit into an
    // int.
    ASSERT_TRUE(big.resize(int64_t(1) << 31));  // sparse: no disk used
  }
  script().answerMsgBox(vbOK);
  TestClock::advance(3 * kTickMs);
  EXPECT_TRUE(script().last().text.startsWith("This Audio Editor supports files up to 2GB.\r\n"));
  EXPECT_TRUE(script().last().text.endsWith("or split the text file into 'tracts' to lower it's size."));
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(documentSamples(), 0);
  QFile::remove(output());
}

TEST_F(TextToAudioTest, WordEventsSelectOnlyOutsideAConversion) {
  auto& f = openText(kSentence);
  f.im_recording = true;
  // Position 6 and length 5 mark "there" in "Hello there.", counting from 0. During a conversion
  // the same event must leave the selection empty.
  f.tts->OnTTSWord(6, 5);
  EXPECT_EQ(f.MainTxtBox.SelLength(), 0);
  f.im_recording = false;
  f.tts->OnTTSWord(6, 5);
  EXPECT_EQ(f.MainTxtBox.SelText(), "there");
}

TEST_F(TextToAudioTest, CancelUnloadsAndTheNextUseStartsFresh) {
  if (!haveSpeech()) GTEST_SKIP() << "espeak-ng missing";
  auto& f = openText(kSentence);
  f.Combo1.setListIndex(0);
  f.Button4.Click();
  EXPECT_FALSE(f.Loaded());
  openText("Again.");
  // f still refers to the same global form after the unload; loading it again brings back the
  // default format in place of item 0.
  EXPECT_EQ(f.Combo1.ListIndex(), 6);
  EXPECT_EQ(f.MainTxtBox.Text(), "Again.");
}

TEST_F(TextToAudioTest, SupportLinkOpensTheSpeechEnginesPage) {
  auto& f = openText(kSentence);
  f.Label1.Click();
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(StartLog::entries()[0].address, "https://www.example.com/t2s_engines.htm");
  EXPECT_TRUE(f.Visible());
}

}  // namespace quorvel::test
