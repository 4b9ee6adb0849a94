// The generator window driven as a user would: start values, the handler table, Play / Loop Play /
// Stop, saving with its questions, closing.
#include "generator/Form1.h"
#include "generator/frmPresets.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/testing/UiTest.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

using namespace morquel;
using namespace platform::ui;

namespace {

// The sound device boundary: records what the window asks for.
struct FakeSound : SoundOut {
  // QByteArray copies on write, so a recorded image keeps the bytes of its own Play even after the
  // generator has rendered another.
  struct Call { QByteArray image; bool loop; };
  // The form owns this object, so the records live in the fixture and can still be read after the
  // form has let go of its sound output.
  std::vector<Call>* plays;
  int* stops;
  FakeSound(std::vector<Call>* p, int* s) : plays(p), stops(s) {}
  void play(const QByteArray& image, bool loop) override { plays->push_back({image, loop}); }
  void stop() override { ++*stops; }
};

}  // namespace

// Gives each test a loaded Form1 with a recording sound output and a program folder of its own.
// The folder variable is set before the form is built and restored only after the form is
// destroyed, so the form never sees another folder.
class MorquelWindow : public test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    oldProgramDir_ = qgetenv("SUITE_PROGRAM_DIR");
    // Drops the last path part: ".../program/x" becomes ".../program".
    programDir_ = tempPath("program/x").section('/', 0, -2);
    qputenv("SUITE_PROGRAM_DIR", programDir_.toLocal8Bit());
    form_ = std::make_unique<Form1>(std::make_unique<FakeSound>(&plays_, &stops_));
    form_->Load();
  }
  void TearDown() override {
    form_.reset();
    qputenv("SUITE_PROGRAM_DIR", oldProgramDir_);
    UiTest::TearDown();
  }
  Form1& f() { return *form_; }
  QString presetsPath() const { return programDir_ + "/Presets.txt"; }
  // A file that cannot be opened gives an empty array, the same result as an empty file, so a
  // comparison with real content fails in both cases.
  static QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  std::vector<FakeSound::Call> plays_;
  int stops_ = 0;
  QString programDir_;
  QByteArray oldProgramDir_;
  // Declared last, so it is destroyed first: the fake sound inside it holds pointers to plays_ and
  // stops_.
  std::unique_ptr<Form1> form_;
};

TEST_F(MorquelWindow, StartValuesAndLabels) {
  EXPECT_EQ(f().LabF.Caption(), "2.  Sin(x) + Sin(x * pi / 3)");
  EXPECT_EQ(f().Lab[0].Caption(), "Amplitude = 70%");
  EXPECT_EQ(f().Lab[1].Caption(), "Frequency = 300 Hz");
  EXPECT_EQ(f().Lab[2].Caption(), "Duration =  2 s");
  EXPECT_EQ(f().Lab[3].Caption(), "SampleRate =  44100 /s");
  EXPECT_EQ(f().LabEcho.Caption(), "7");
  EXPECT_EQ(f().LabRepeat.Caption(), "2");
  EXPECT_EQ(f().cmdSave.Caption(), "SaveWAV (8 bit mono)");
  EXPECT_EQ(f().cmdPlay.Caption(), "Play");
  EXPECT_EQ(f().cmdPause.Caption(), "Loop Play");
  EXPECT_EQ(f().fraParams.Caption(), "Params");
  EXPECT_EQ(f().fraEcho.Caption(), "Echos");
  EXPECT_EQ(f().fraFormulae.Caption(), "Formula");
  ASSERT_EQ(f().List1.ListCount(), 19);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(f().List1.List(i), formulaListTexts()[i]);
  EXPECT_EQ(f().List1.List(9), "10. Squarewave");
  // List rows count from 0 and formulas from 1, so row 1 goes with the label "2." and with
  // FormulaIndex 2.
  EXPECT_EQ(f().List1.ListIndex(), 1);
  EXPECT_EQ(f().chkEcho.Value(), 1);
  EXPECT_EQ(f().chkStagger.Value(), 0);
  EXPECT_TRUE(f().optBit[0].Value());

  const GeneratorState& st = f().gen.state;
  EXPECT_EQ(st.FormulaIndex, 2);
  EXPECT_EQ(st.SampleRate, 44100);
  EXPECT_EQ(st.BitsIndex, 0);
  EXPECT_TRUE(st.EchoOn);
  EXPECT_FLOAT_EQ(st.EchoCount, 7);
  EXPECT_EQ(st.RampKind, 0);
  EXPECT_FLOAT_EQ(st.RampFrac[0], 0.14f);
  EXPECT_FLOAT_EQ(st.RampFrac[1], 0.5f);
  EXPECT_FALSE(st.RepeatOn || st.ReverseOn || st.AbsoluteOn || st.StaggerOn);
  EXPECT_EQ(f().gen.header.BitsPerSample, 8);
  EXPECT_EQ(f().gen.header.SampleRate, 44100u);
  EXPECT_FALSE(f().PlayedSinceChange);
  EXPECT_FALSE(f().Loading);
  EXPECT_TRUE(f().LastSavePath.startsWith(programDir_));
  EXPECT_TRUE(f().Caption().startsWith("Morquel"));
  EXPECT_EQ(f().mnuPresets.Caption(), "Presets");
  EXPECT_EQ(f().mnuAdd2.Caption(), "Add to Presets");
  const auto bars = f().window()->findChildren<QMenuBar*>();
  ASSERT_EQ(bars.size(), 1);
  EXPECT_TRUE(bars[0]->isVisible());
  EXPECT_GT(bars[0]->height(), 0);
  EXPECT_EQ(bars[0]->actions().size(), 2);
  EXPECT_EQ(f().ScaleHeight(), 7275);  // the client area below the menu bar

  // The waveform is drawn: cyan columns and the green centre line on black.
  const QImage img = f().PIC.Image();
  ASSERT_FALSE(img.isNull());
  int cyan = 0, green = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // pixel() returns alpha in the top byte; the mask leaves 0xRRGGBB, so an opaque cyan pixel
      // 0xFF00FFFF compares equal to 0x00FFFF.
      const QRgb c = img.pixel(x, y) & 0xFFFFFF;
      cyan += c == 0x00FFFF;
      green += c == 0x00FF00;
    }
  // Lower bounds rather than exact counts, so the test shows that the curve and centre line are
  // there without fixing their exact shape.
  EXPECT_GT(cyan, 1000);
  EXPECT_GT(green, 100);
}

// Covers the ends of the scales and the number forms. Amplitude is a share of 32767, so a value of
// 1 is about 0.003% and shows as 0%.
TEST_F(MorquelWindow, LabelNumberForms) {
  f().HS[0].setValue(32767);
  EXPECT_EQ(f().Lab[0].Caption(), "Amplitude = 100%");
  f().HS[0].setValue(1);
  EXPECT_EQ(f().Lab[0].Caption(), "Amplitude = 0%");
  f().HS[2].setValue(5);
  // The scroll bar counts tenths of a second, so 5 is half a second; a number below 1 is written
  // without its leading zero.
  EXPECT_EQ(f().Lab[2].Caption(), "Duration =  .5 s");
  f().HS[3].setValue(1);
  EXPECT_EQ(f().Lab[3].Caption(), "SampleRate =  5012 /s");
  f().HS[1].setValue(8000);
  EXPECT_EQ(f().Lab[1].Caption(), "Frequency = 8000 Hz");
}

// Checks two separate effects of each control: whether the drawing is made anew, and whether the
// last played sound becomes stale. The 16-bit option is the case that separates them, since it
// marks the sound stale and leaves the drawing alone.
TEST_F(MorquelWindow, EveryHandlerRedrawsOrMarksStaleAsItsTableSays) {
  f().List1.setListIndex(3);  // formula 4: noise, so every redraw draws something new
  struct Row {
    const char* what;
    std::function<void(Form1&)> act;
    bool redraws, stales;
  };
  // The rows run in this order on one form, and each starts from the state the earlier ones left.
  // The echo count has no effect in the eighth row only because the row before it switched echo
  // off, and the repeat count is tried before and after repeat is switched on. A new row in the
  // middle can change what later rows mean.
  const std::vector<Row> rows = {
      {"amplitude", [](Form1& w) { w.HS[0].setValue(12000); }, true, true},
      {"frequency", [](Form1& w) { w.HS[1].setValue(440); }, true, true},
      {"duration", [](Form1& w) { w.HS[2].setValue(7); }, true, true},
      {"rate", [](Form1& w) { w.HS[3].setValue(2); }, true, true},
      {"formula", [](Form1& w) { w.List1.setListIndex(3); }, true, true},
      {"echo count, echo on", [](Form1& w) { w.HSEcho.setValue(9); }, true, true},
      {"echo off", [](Form1& w) { w.chkEcho.setValue(0); }, true, true},
      {"echo count, echo off", [](Form1& w) { w.HSEcho.setValue(3); }, false, false},
      {"repeat count, repeat off", [](Form1& w) { w.HSRepeat.setValue(5); }, false, false},
      {"repeat on", [](Form1& w) { w.chkRepeat.setValue(1); }, true, true},
      {"repeat count, repeat on", [](Form1& w) { w.HSRepeat.setValue(6); }, true, true},
      {"stagger on", [](Form1& w) { w.chkStagger.setValue(1); }, true, true},
      {"16 bit", [](Form1& w) { w.optBit[1].setValue(true); }, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Set by hand, so a handler that marks the sound stale shows up as a change to false without a
    // Play for every row.
    f().PlayedSinceChange = true;
    // A copy is needed: a reference could follow the new drawing and then compare it with itself.
    const std::vector<float> before = f().gen.lastDrawing().DisplayValues;
    r.act(f());
    EXPECT_EQ(f().gen.lastDrawing().DisplayValues != before, r.redraws);
    EXPECT_EQ(f().PlayedSinceChange, !r.stales);
  }
  EXPECT_EQ(f().gen.state.SampleRate, 11025);
  EXPECT_EQ(f().gen.header.SampleRate, 11025u);
  // 11025 samples a second times 2 bytes for one 16-bit channel is 22050.
  EXPECT_EQ(f().gen.header.ByteRate, 22050u);  // 16 bit now
  EXPECT_EQ(f().cmdSave.Caption(), "SaveWAV (16 bit mono)");
  f().optBit[0].setValue(true);  // back to 8 bit after the rate change
  EXPECT_EQ(f().gen.header.ByteRate, 11025u);
  EXPECT_EQ(f().gen.header.BlockAlign, 1);
  EXPECT_EQ(f().gen.header.BitsPerSample, 8);
  f().cmdPlay.Click();
  // 0.7 s as a Single is just below 0.7: 7717.49... samples round to 7717, one byte each.
  EXPECT_EQ(f().gen.wavImage().size(), 44 + 7717);
  // The count 3 was set while echo was off. It caused no redraw then, but it was stored and is in
  // force now that echo is on again.
  EXPECT_FLOAT_EQ(f().gen.state.EchoCount, 3);
  EXPECT_FLOAT_EQ(f().gen.state.RepeatCount, 6);
  EXPECT_EQ(f().LabRepeat.Caption(), "6");
  // Ticking +Stagger ticked Echo; unticking Echo unticks +Stagger.
  EXPECT_EQ(f().chkEcho.Value(), 1);
  EXPECT_TRUE(f().gen.state.EchoOn && f().gen.state.StaggerOn);
  f().chkEcho.setValue(0);
  EXPECT_EQ(f().chkStagger.Value(), 0);
  EXPECT_FALSE(f().gen.state.StaggerOn);
}

// Follows PlayedSinceChange through its cycle: saving is refused while it is false, Play sets it,
// and a finished save or a change of width clears it.
TEST_F(MorquelWindow, PlayThenSaveWritesTheImageOnce) {
  // The answer is queued before the click, because the click opens the box and takes its answer
  // from the script.
  script().answerMsgBox(vbOK);
  f().cmdSave.Click();
  EXPECT_EQ(script().last().text, "Play it first !    ");
  EXPECT_EQ(script().last().title, "Save WAV");
  EXPECT_EQ(script().last().icon, vbInformation);

  f().cmdPlay.Click();
  ASSERT_EQ(plays_.size(), 1u);
  EXPECT_FALSE(plays_[0].loop);
  // 2.0 s times 44100 samples of one byte each is 88200, after the 44 header bytes.
  EXPECT_EQ(plays_[0].image.size(), 44 + 88200);  // 2.0 s, 44100 Hz, 8 bit
  EXPECT_EQ(plays_[0].image, f().gen.wavImage());
  EXPECT_TRUE(f().cmdPlay.Enabled());
  EXPECT_TRUE(f().PlayedSinceChange);

  const QString path = tempPath("tone.wav");
  script().answerSave(path);
  f().cmdSave.Click();
  const auto saves = script().shownOf(DialogScript::Kind::Save);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].title, "Save As wav file");
  EXPECT_EQ(saves[0].filter, "Save wav|*.wav");
  EXPECT_EQ(saves[0].filterIndex, 1);
  EXPECT_EQ(saves[0].fileName, "");
  // Only these two flags are compared, so others may be set as well.
  EXPECT_EQ(saves[0].flags & (cdlOFNOverwritePrompt | cdlOFNHideReadOnly), cdlOFNOverwritePrompt | cdlOFNHideReadOnly);
  EXPECT_EQ(readAll(path), plays_[0].image);
  EXPECT_EQ(f().LastSavePath, path);
  EXPECT_FALSE(f().PlayedSinceChange);

  script().clearShown();
  script().answerMsgBox(vbOK);
  f().cmdSave.Click();  // a second save needs a new Play
  EXPECT_EQ(script().last().text, "Play it first !    ");

  // 16 bit after a Play: stale until played again.
  f().cmdPlay.Click();
  f().optBit[1].setValue(true);
  script().answerMsgBox(vbOK);
  f().cmdSave.Click();
  EXPECT_EQ(script().last().text, "Play it first !    ");
}

// A target with content needs two agreements, one to the dialog and one to the generator. A No to
// the second must leave both the old file and the right to save again untouched.
TEST_F(MorquelWindow, ExistingFileQuestionNoKeepsItYesReplacesIt) {
  const QString path = tempPath("old.wav");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
  }
  f().cmdPlay.Click();
  // The dialog's own overwrite question comes first (Yes), then the generator's.
  script().answerSave(path).answerMsgBox(vbYes).answerMsgBox(vbNo).answerMsgBox(vbOK);
  // The click uses up the four answers in order: the path, Yes to the dialog, No to the generator,
  // and OK to the closing note. The path is not a message box, so three boxes are counted.
  f().cmdSave.Click();
  const auto boxes = script().shownOf(DialogScript::Kind::MsgBox);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(boxes[0].text.contains("already exists"));
  EXPECT_EQ(boxes[1].text, "Delete\r\n" + path + "  \r\nbinary file first");
  EXPECT_EQ(boxes[1].title, "Saving WAV");
  EXPECT_EQ(boxes[1].buttons, vbYesNo);
  EXPECT_EQ(boxes[1].icon, vbQuestion);
  EXPECT_EQ(boxes[2].text, "then file not saved to avoid appending to existing file !     ");
  EXPECT_EQ(boxes[2].title, "Saving WAV");
  EXPECT_EQ(boxes[2].icon, vbInformation);
  EXPECT_EQ(readAll(path), "keep me");
  // The refused save keeps the flag, which is why the next save below works without another Play.
  EXPECT_TRUE(f().PlayedSinceChange);

  script().answerSave(path).answerMsgBox(vbYes).answerMsgBox(vbYes);
  f().cmdSave.Click();
  EXPECT_EQ(readAll(path), f().gen.wavImage());

  // An existing empty file is written without the generator's question.
  const QString empty = tempPath("empty.wav");
  // Opening for writing creates the file with length 0, and the temporary QFile closes it at the
  // end of the statement.
  QFile(empty).open(QIODevice::WriteOnly);
  // The successful save above cleared the flag, so a new Play is needed before this one.
  f().cmdPlay.Click();
  script().clearShown();
  script().answerSave(empty).answerMsgBox(vbYes);
  f().cmdSave.Click();
  const auto asked = script().shownOf(DialogScript::Kind::MsgBox);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].text.contains("already exists"));
  EXPECT_EQ(QFileInfo(empty).size(), f().gen.wavImage().size());
}

TEST_F(MorquelWindow, UnwritableTargetReportsAndSavesNothing) {
  f().cmdPlay.Click();
  const QString path = tempDir() + "/no/such/folder/x.wav";
  // The save dialog itself says so and goes back; Cancel there saves nothing.
  script().answerSave(path).answerMsgBox(vbOK).cancelFile();
  f().cmdSave.Click();
  // The last box shown is the one about the path; the Cancel that follows it is a file answer and
  // adds no box.
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).back().text.contains("Path does not exist."));
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(f().PlayedSinceChange);  // nothing was saved
}

// Loop Play is a mode that lasts: a plain Play after it still loops, and only Stop brings back
// playing once.
TEST_F(MorquelWindow, LoopPlayStopAndClose) {
  f().cmdPause.Click();
  f().cmdPlay.Click();  // still looping
  f().cmdStop.Click();
  f().cmdPlay.Click();  // once
  ASSERT_EQ(plays_.size(), 3u);
  EXPECT_TRUE(plays_[0].loop);
  EXPECT_TRUE(plays_[1].loop);
  EXPECT_FALSE(plays_[2].loop);
  // One stop for three plays: starting a sound over a running one does not call stop().
  EXPECT_EQ(stops_, 1);
  f().cmdPause.Click();
  f().Unload();  // sound stops before the window goes
  EXPECT_EQ(stops_, 2);
}

// Draws and plays with picture sizes down to zero, where a division by the width or an index into
// an empty row of columns would show up. Repeat and stagger are on, so their code runs at these
// sizes too.
TEST_F(MorquelWindow, TinyPictureDrawsWithoutFailing) {
  f().chkRepeat.setValue(1);
  f().chkStagger.setValue(1);
  for (int px : {1, 2, 5}) {
    // 15 twips make one pixel, so 5 pixels are 75 twips.
    f().PIC.Move(120, 120, px * 15, px * 15);
    // A different value on each pass, so the scroll bar really changes and the picture is drawn
    // again at its new size.
    f().HS[0].setValue(1000 + px);
    f().cmdPlay.Click();
  }
  f().PIC.Move(120, 120, 0, 0);
  f().HS[0].setValue(2000);
  f().Move(0, 0, 60, 60);  // the window itself squeezed
  f().HS[0].setValue(2001);
  f().cmdPlay.Click();
  // Three plays from the loop and one after the window was squeezed.
  EXPECT_EQ(plays_.size(), 4u);
}

// Uses Form1's own sound output instead of the fake. There is nothing to compare: the test passes
// when every call returns although no sound server answers at the given path.
TEST_F(MorquelWindow, RealDeviceWithoutSoundServerStaysSilentAndCloses) {
  const QByteArray old = qgetenv("PULSE_SERVER");
  qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
  {
    // The inner block destroys the form before the variable is put back, so its whole life is
    // spent without a server.
    Form1 real;
    real.Load();
    real.cmdPause.Click();
    real.cmdPlay.Click();
    real.Unload();
  }
  // qgetenv gives an empty array for a variable that was not set; removing it again restores that
  // state, where an empty value would not.
  if (old.isEmpty())
    qunsetenv("PULSE_SERVER");
  else
    qputenv("PULSE_SERVER", old);
}

// What the user sees on the black window: unticked boxes and the unselected option show their
// indicator, every caption fits, and no formula text is cut in the list.
TEST_F(MorquelWindow, IndicatorsCaptionsAndFormulaTextsAreAllVisible) {
  // Returns the colour at the middle of the box or circle. The style computes the indicator's
  // rectangle from the widget's current state, and grab() paints the widget to read the pixel
  // from.
  auto indicatorCentre = [](Control& c, bool radio) {
    QWidget* w = c.widget();
    QStyleOptionButton opt;
    opt.initFrom(w);
    const QRect r = w->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                               &opt, w);
    return w->grab().toImage().pixelColor(r.center());
  };
  ASSERT_EQ(f().chkStagger.Value(), vbUnchecked);
  ASSERT_EQ(f().chkRepeat.Value(), vbUnchecked);
  ASSERT_FALSE(f().optBit[1].Value());
  for (auto [control, radio] : {std::pair<Control*, bool>{&f().chkStagger, false}, {&f().chkRepeat, false},
                                {&f().optBit[1], true}}) {
    const QColor face = indicatorCentre(*control, radio);
    // An indicator filled with the black background would have lightness 0; above 128 its face
    // stands out.
    EXPECT_GT(face.lightness(), 128) << control->widget()->objectName().toStdString();
    EXPECT_EQ(control->BackColor(), uint32_t(vbBlack));
    // Colour numbers hold blue in the high byte: 16776960 is 0xFFFF00, full blue and green. The
    // image test above sees the same cyan as 0x00FFFF, with red in the high byte.
    EXPECT_EQ(control->ForeColor(), 16776960u);  // the caption stays cyan
  }

  EXPECT_EQ(textsThatDoNotFit(f().window()), QStringList{});
  // With one preset in the file the presets window opens with a list, not with the message that
  // the file is not there.
  suite::test::writeFile(presetsPath(), "\r\nName = Start\r\npFIndex = 2\r\n");
  f().mnuPresets.Click();
  EXPECT_EQ(textsThatDoNotFit(f().presetsWindow().window()), QStringList{});

  auto* list = qobject_cast<QListWidget*>(f().List1.widget());
  ASSERT_TRUE(list);
  const QFontMetrics fm(list->font());
  int widest = 0;
  for (int i = 0; i < list->count(); ++i) {
    const int need = fm.horizontalAdvance(list->item(i)->text());
    widest = std::max(widest, need);
    // Each row must be at least as wide as its text, or the end of the formula would be cut even
    // after scrolling.
    EXPECT_GE(list->visualItemRect(list->item(i)).width(), need) << list->item(i)->text().toStdString();
  }
  // The scroll bar's maximum plus the visible width is the farthest reachable pixel: a 200-pixel
  // view with maximum 50 reaches 250.
  EXPECT_GE(list->horizontalScrollBar()->maximum() + list->viewport()->width(), widest);
}
