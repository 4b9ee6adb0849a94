// Sample & Loop: the count box, Insert and Mix measured on the document as saved, the failures
// that must lose nothing, and the loop test heard on the stepped file device.
#include "components/player/testing/SteppedPlayback.h"
#include "components/player/Amp3dj.h"
#include "editor/tools/joiner/LoopCount.h"
#include "editor/tools/joiner/frmJoiner2.h"
#include "editor/tools/joiner/tests/JoinerTestHost.h"
#include "platform/core/SettingsStore.h"

#include <QCoreApplication>

namespace quorvel::test {
namespace {

using namespace platform::ui;

// The rate is shared by the generated sounds, the frame counts and the checks on the saved
// document. At 44100 Hz, 4410 frames last exactly 100 ms, which lets the duration test expect
// round totals.
constexpr int kRate = 44100;
constexpr int64_t kLoopFrames = 4410;  // 100 ms: a whole number of milliseconds
const QString kNeedsSound =
    "For this function to work - a file must be loaded within the waveform - none is detected.";

// The fifty even numbers from 2 to 100 plus a second "30" and a second "50" give 52 entries. The
// repeats shift what follows: index 13 holds 28 as in a plain list, but 50 first appears at index
// 25 and again at 27, after 52.
TEST(LoopCountTest, CountListAndLeadingNumber) {
  const QStringList list = LoopCountEntries();
  ASSERT_EQ(list.size(), 52);
  EXPECT_EQ(list.first(), "2");
  EXPECT_EQ(list.mid(13, 4), (QStringList{"28", "30", "30", "32"}));
  EXPECT_EQ(list.mid(25, 4), (QStringList{"50", "52", "50", "54"}));
  EXPECT_EQ(list.last(), "100");

  // Only the numeric start of the text counts: leading blanks are skipped, trailing words dropped,
  // sign and exponent understood, and text without a number gives 0.
  const std::vector<std::pair<QString, double>> cases = {
      {"60", 60}, {" 12 times", 12}, {"2.5", 2.5}, {"", 0}, {"abc", 0}, {"-3", -3}, {"1e2", 100}};
  for (const auto& [text, n] : cases) EXPECT_EQ(LeadingNumber(text), n) << text.toStdString();
  // Passes are the whole part of the count and never negative, so 2.5 gives 2 while 0.9 and -3
  // give 0.
  const std::vector<std::pair<double, int>> passes = {{60, 60}, {2.5, 2}, {1, 1}, {0.9, 0}, {0, 0}, {-3, 0}};
  for (const auto& [n, p] : passes) EXPECT_EQ(LoopPasses(n), p) << n;
}

// Each test gets a loop file of known length and a player that writes to a WAV file. Time on that
// device moves only when a test calls advance, so plays can be counted without waiting in real
// time.
class SampleLoopTest : public JoinerTest {
protected:
  void SetUp() override {
    JoinerTest::SetUp();
    heardPath = tempPath("heard.wav");
    // The audio settings are stored before any test opens the window, since its player is to start
    // on the stepped file device.
    setAudio("Output", "File");
    setAudio("OutputFile", heardPath);
    setAudio("OutputClock", "Stepped");
    loop = sine(882, double(kLoopFrames) / kRate, kRate, 2);
    loopPath = fixture("loop.wav", loop);
  }
  static void setAudio(const QString& name, const QString& value) {
    platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\Audio", name,
                                                 {platform::SettingsStore::String, value});
  }
  // Attaches and shows the window on every call, so a test can use it again after Insert or Mix
  // has closed it.
  frmJoiner2Form& form() {
    frmJoiner2->Attach(*host, *host);
    frmJoiner2->Show();
    return *frmJoiner2;
  }
  void chooseLoop(const QString& path) {
    // The answer to the file dialog is queued before the click, because the dialog asks for it
    // while the click is still running.
    script().answerOpen({path});
    form().BtnEnh2.Click();
  }
  // Runs the window's device on for `ms` and lets the player's events through.
  void advance(int ms) { ASSERT_TRUE(player::testing::renderSound(*form().mp3player(), ms)); }
  // Lengths (frames) of the runs of sound in what was heard.
  static std::vector<int64_t> bursts(const Sound& s) {
    std::vector<int64_t> runs;
    int64_t run = 0, quiet = 0;
    for (int64_t i = 0; i < s.frames(); ++i) {
      // Only the first channel is examined, and samples up to 1e-4 count as quiet.
      const bool loud = std::abs(s.samples[size_t(i * s.channels)]) > 1e-4;
      if (loud) {
        // More than 100 quiet frames end a run. The 882 Hz tone has a period of 50 frames, so its
        // own zero crossings never split a play.
        if (quiet > 100 && run) runs.push_back(run), run = 0;
        // Short quiet stretches inside a run count towards its length: 10 loud frames, 3 quiet and
        // 1 loud make 14. Silence ahead of a run adds nothing, because run is still 0 there.
        run += quiet * (run > 0) + 1;
        quiet = 0;
      } else {
        ++quiet;
      }
    }
    // The last run has no loud frame after it to close it, so it is stored here, without the
    // silence that trails it.
    if (run) runs.push_back(run);
    return runs;
  }

  QString heardPath, loopPath;
  Sound loop;
};

TEST_F(SampleLoopTest, OpensWithItsStartingValues) {
  form();
  EXPECT_EQ(frmJoiner2->Caption(), "Sample & Loop");
  EXPECT_EQ(frmJoiner2->Combo1.Text(), "60");
  EXPECT_EQ(frmJoiner2->Combo1.ListCount(), 52);
  EXPECT_TRUE(frmJoiner2->Option1.Value());
  EXPECT_EQ(frmJoiner2->loop_mode, "insert");
  EXPECT_EQ(frmJoiner2->LoopFileName, "");
  EXPECT_EQ(frmJoiner2->Label4.Caption(), "");
}

// The total is the count times the loop's 100 ms: 60 gives 6000 and 8 gives 800. Picking an entry
// from the list refreshes the label, while typed text leaves the former total standing.
TEST_F(SampleLoopTest, ChoosingTheFileShowsItsLengthAndTheTotal) {
  chooseLoop(loopPath);
  auto* amp = frmJoiner2->mp3player();
  EXPECT_EQ(amp->GetDuration(0), 100);
  EXPECT_EQ(frmJoiner2->Label3.Caption(), amp->GetDurationString(0));
  EXPECT_EQ(frmJoiner2->Label4.Caption(), amp->FormatTimeSeparated(6000, 1, 1, ":", ":", 3));
  frmJoiner2->Combo1.setListIndex(3);  // "8"
  EXPECT_EQ(frmJoiner2->Label4.Caption(), amp->FormatTimeSeparated(800, 1, 1, ":", ":", 3));
  frmJoiner2->Combo1.setText("20");  // typing does not recompute
  EXPECT_EQ(frmJoiner2->Label4.Caption(), amp->FormatTimeSeparated(800, 1, 1, ":", ":", 3));
}

// Insert: n copies back to back in a new document with no file; the window closes.
TEST_F(SampleLoopTest, InsertRepeatsTheLoopTheCountedNumberOfTimes) {
  // The old document is mono at 22050 Hz, so the rate and channel checks below show that Insert
  // takes the loop's format and not that of the document it replaces.
  ASSERT_EQ(ed().Open(fixture("old.wav", sine(441, 0.5, 22050, 1))), 0);
  const std::vector<std::pair<QString, int64_t>> cases = {{"60", 60}, {"1", 1}, {"2.5", 2}, {"0", 0}, {"none", 0}};
  for (const auto& [text, copies] : cases) {
    // Caption and file name are set anew in each round, as the previous Insert has already reset
    // them.
    host->caption = "old caption";
    host->fileName = "/music/old.wav";
    chooseLoop(loopPath);
    frmJoiner2->Combo1.setText(text);
    frmJoiner2->Button3.Click();
    EXPECT_FALSE(frmJoiner2->Loaded()) << text.toStdString();
    EXPECT_EQ(host->caption, "Quorvel PRO v2018.1");
    EXPECT_EQ(host->fileName, "");
    EXPECT_EQ(ed().Position().TotalSamples(), copies * kLoopFrames) << text.toStdString();
    // A count of zero or without a number still empties the document and closes the window; there
    // are just no copies to compare.
    if (copies == 0) continue;
    const Sound doc = document();
    EXPECT_EQ(doc.rate, kRate);
    EXPECT_EQ(doc.channels, 2);
    const Sound expected = readWav(loopPath);
    for (int64_t k = 0; k < copies; ++k)
      ASSERT_EQ(slice(doc, k * kLoopFrames, kLoopFrames), slice(expected, 0, kLoopFrames)) << "copy " << k;
  }
  ed().New(kRate, 2);
  form();
  // Here the zero count is entered before the file is chosen, and the editor starts empty.
  frmJoiner2->Combo1.setText("0");
  chooseLoop(loopPath);
  frmJoiner2->Button3.Click();
  EXPECT_EQ(ed().Position().TotalSamples(), 0);
}

TEST_F(SampleLoopTest, MixPutsCopyKAtKTimesTheLoopLength) {
  // Mixing into silence leaves the loop's samples as they are, so each copy can be compared
  // exactly. Three copies fill 13230 of the 44100 frames, and the rest must stay silent.
  const Sound base = silence(1.0, kRate, 2);
  ASSERT_EQ(ed().Open(fixture("base.wav", base)), 0);
  ed().Position().setStartSelect(1000);  // a selection does not move the copies
  ed().Position().setEndSelect(5000);
  ed().Position().setSelected(true);
  chooseLoop(loopPath);
  frmJoiner2->Combo1.setText("3");
  frmJoiner2->Option2.setValue(true);
  EXPECT_EQ(frmJoiner2->loop_mode, "mix");
  frmJoiner2->Button3.Click();
  EXPECT_FALSE(frmJoiner2->Loaded());

  const Sound doc = document();
  ASSERT_EQ(doc.frames(), base.frames());
  const Sound expected = readWav(loopPath);
  for (int64_t k = 0; k < 3; ++k)
    EXPECT_EQ(slice(doc, k * kLoopFrames, kLoopFrames), slice(expected, 0, kLoopFrames)) << "copy " << k;
  EXPECT_EQ(peak(slice(doc, 3 * kLoopFrames, doc.frames())), 0.0);
}

// Mix with an empty editor: refused when chosen and when Do it! runs, which then inserts.
TEST_F(SampleLoopTest, MixWithAnEmptyEditorShowsTheMessageAndInsertRuns) {
  chooseLoop(loopPath);
  script().answerMsgBox(vbOK);
  frmJoiner2->Option2.setValue(true);
  EXPECT_EQ(script().last().text, kNeedsSound);
  // The option button stays marked although the mode remains "insert". Do it! follows loop_mode,
  // so four copies are inserted, 17640 frames.
  EXPECT_TRUE(frmJoiner2->Option2.Value());
  EXPECT_EQ(frmJoiner2->loop_mode, "insert");
  frmJoiner2->Combo1.setText("4");
  frmJoiner2->Button3.Click();
  EXPECT_EQ(ed().Position().TotalSamples(), 4 * kLoopFrames);
}

// Do it! that cannot work keeps the user's sound: no loop file, or one the editor cannot read.
TEST_F(SampleLoopTest, FailuresShowAMessageAndLoseNothing) {
  ASSERT_EQ(ed().Open(fixture("old.wav", sine(441, 0.5, kRate, 2))), 0);
  const Sound before = document();

  script().answerMsgBox(vbOK);
  form().Button3.Click();
  EXPECT_EQ(script().last().text, "Select the file to loop first.");

  for (const QString mode : {"insert", "mix"}) {
    chooseLoop(garbage("broken.wav"));
    // The mode is set directly, so both paths meet the unreadable file without going through the
    // option buttons.
    frmJoiner2->loop_mode = mode;
    script().answerMsgBox(vbOK);
    frmJoiner2->Button3.Click();
    EXPECT_EQ(script().last().text, "Unknown ERROR - action cancelled.") << mode.toStdString();
    EXPECT_TRUE(frmJoiner2->Loaded());
    EXPECT_EQ(document().samples, before.samples) << mode.toStdString();
    EXPECT_EQ(host->fileName, "/music/old.wav");
  }
}

TEST_F(SampleLoopTest, HelpLabelsExplainTheMethods) {
  // One answer is queued for each of the two label clicks.
  script().answerMsgBox(vbOK).answerMsgBox(vbOK);
  form().Label5.Click();
  EXPECT_EQ(script().last().text,
            "This will clear the waveform and create a new file (loop the number of times selected).");
  frmJoiner2->Label6.Click();
  EXPECT_EQ(script().last().text,
            "This will mix the file (number of times selected) into the file that is loaded within the waveform.");
}

// The loop test plays the file n times through the window's own player, then stops by itself.
TEST_F(SampleLoopTest, PlayLoopIsHeardNTimesThenStops) {
  chooseLoop(loopPath);
  frmJoiner2->Combo1.setText("4");
  frmJoiner2->Button1.Click();
  // Four plays need about 400 ms and the device runs for 1000 ms, so a fifth play would show up in
  // the recording.
  for (int t = 0; t < 40; ++t) advance(25);
  EXPECT_FALSE(frmJoiner2->play_loop);
  // The counter returns to 0 when the test ends by itself; after Stop loop it keeps its value, as
  // the next test shows.
  EXPECT_EQ(frmJoiner2->number_plays, 0);
  EXPECT_EQ(frmJoiner2->mp3player()->GetPlayerStatus(0), 3);
  frmJoiner2->Unload();

  const std::vector<int64_t> runs = bursts(readWav(heardPath));
  ASSERT_EQ(runs.size(), 4u);
  // The tolerance of 200 frames is about 4.5 ms, room for quiet samples at the edges of a play.
  for (int64_t r : runs) EXPECT_NEAR(double(r), double(kLoopFrames), 200.0);
}

// Stop loop during the third play; a new Play loop counts from zero again.
TEST_F(SampleLoopTest, StopLoopEndsTheTestAndANewOneCountsFromZero) {
  chooseLoop(loopPath);
  frmJoiner2->Combo1.setText("4");
  frmJoiner2->Button1.Click();
  // Steps until two plays are complete, with a limit of 250 ms so that a stuck player fails the
  // assertion instead of hanging the test.
  for (int t = 0; t < 10 && frmJoiner2->number_plays < 2; ++t) advance(25);
  ASSERT_EQ(frmJoiner2->number_plays, 2);
  // One more step puts some of the third play into the recording before it is stopped.
  advance(25);
  frmJoiner2->Button2.Click();
  EXPECT_FALSE(frmJoiner2->play_loop);
  for (int t = 0; t < 8; ++t) advance(25);
  EXPECT_EQ(frmJoiner2->number_plays, 2);  // no further plays

  frmJoiner2->Button1.Click();
  EXPECT_EQ(frmJoiner2->number_plays, 0);
  for (int t = 0; t < 40; ++t) advance(25);
  EXPECT_FALSE(frmJoiner2->play_loop);
  frmJoiner2->Unload();
  // Two whole plays and the cut third make three bursts, and the second test adds its four.
  EXPECT_EQ(bursts(readWav(heardPath)).size(), 3u + 4u);
}

// A count that is not whole never equals the play counter: the test repeats until stopped.
TEST_F(SampleLoopTest, AFractionalCountRepeatsUntilStopped) {
  chooseLoop(loopPath);
  frmJoiner2->Combo1.setText("2.5");
  frmJoiner2->Button1.Click();
  for (int t = 0; t < 40; ++t) advance(25);
  EXPECT_TRUE(frmJoiner2->play_loop);
  // In 1000 ms there is room for ten plays of 100 ms; asking for seven allows for gaps between
  // them and still lies well past 2.5.
  EXPECT_GE(frmJoiner2->number_plays, 7);
  frmJoiner2->Button2.Click();
  EXPECT_EQ(frmJoiner2->mp3player()->GetPlayerStatus(0), 3);
}

}  // namespace
}  // namespace quorvel::test
