// The visual chopper on a real editor control: the files it writes (read back byte by byte and
// with ffprobe), its messages, Cancel during a chop, and its own marker list.
#include "MarkersFixture.h"
#include "editor/tools/markers/ChopNaming.h"
#include "editor/tools/markers/frmMarkers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quorvel;
using namespace quorvel::test;
using namespace platform::ui;
using suite::test::Sound;

namespace {

// One 16-bit step: what a float sample may move by on its way through a 16-bit file.
constexpr double kPcm16 = 1.0 / 32768 + 1e-6;

// Hidden files are listed too, so a temporary file left behind by a save would make the comparison
// fail.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The first audio stream of a file as ffprobe reports it.
QJsonObject probe(const QString& path) {
  QString out;
  suite::test::runTool({"ffprobe", "-v", "error", "-show_streams", "-of", "json", path}, &out);
  // If ffprobe gives no usable JSON, each of these steps yields an empty value, so the caller's
  // comparisons fail instead of the test crashing.
  return QJsonDocument::fromJson(out.toUtf8()).object()["streams"].toArray().at(0).toObject();
}

// Attaches the chopper to the host's editor and creates the output folder. A typical test loads a
// tone, places markers, shows the window, chooses the folder and clicks Command1; filesIn and
// expectPiece then check what reached the disk.
class ChopperTest : public MarkersTest {
protected:
  void SetUp() override {
    MarkersTest::SetUp();
    out = tempPath("cuts");
    QDir().mkpath(out);
    frmMarkers->Attach(host);
  }
  frmMarkersForm& w() { return *frmMarkers; }
  void addMarkers(const std::vector<int64_t>& starts) {
    for (int64_t s : starts) markers().Add(s, 0, "m");
  }
  void chooseFolder(const QString& folder) {
    // The answer is queued before the click, because the folder dialog opens inside the click
    // handler.
    script().answerFolder(folder);
    w().btnFolder.Click();
  }
  // The document's frames [start, end) against a written WAV.
  void expectPiece(const QString& file, int64_t start, int64_t end) {
    SCOPED_TRACE(file.toStdString());
    Sound got = suite::test::readWav(QDir(out).filePath(file));
    // Length and channel count are fatal checks: the loop below indexes the source by the size of
    // the file read back, so a longer file would run past the intended piece.
    ASSERT_EQ(got.frames(), end - start);
    ASSERT_EQ(got.channels, sound.channels);
    EXPECT_EQ(got.rate, sound.rate);
    // Samples of all channels are interleaved, so a stereo piece starting at frame 100 begins at
    // sample 200 of the source.
    for (int64_t i = 0; i < int64_t(got.samples.size()); ++i)
      ASSERT_NEAR(got.samples[i], sound.samples[start * sound.channels + i], kPcm16) << "sample " << i;
  }
  QString out;
};

TEST_F(ChopperTest, TheWindowAsItOpens) {
  frmMarkers->Show();
  EXPECT_EQ(w().Caption(), "Chopper - via visual method");
  EXPECT_TRUE(w().opCh[0].Value());
  EXPECT_FALSE(w().opCh[1].Value());
  EXPECT_EQ(w().txtFolder.Text(), "");
  EXPECT_FALSE(w().txtFolder.Enabled());
  EXPECT_EQ(w().txtFilePrefix.Text(), "Track");
  EXPECT_EQ(w().Command1.Caption(), "Chop it");
  // Form_Load puts the window on top, so this also shows that loading ran.
  EXPECT_TRUE(w().TopMost());
}

TEST_F(ChopperTest, CutsAtTheMarkersIntoNumberedWavFiles) {
  loadTone(5000);
  addMarkers({0, 1000, 3000});
  frmMarkers->Show();
  chooseFolder(out);
  EXPECT_EQ(script().last().text, "Select Target Folder...");
  EXPECT_EQ(w().txtFolder.Text(), out);
  w().Command1.Click();
  // A piece starting at sample 0 starts at sample 1.
  EXPECT_EQ(filesIn(out), (QStringList{"Track_1.wav", "Track_2.wav"}));
  // The first marker moves from 0 to 1, which leaves 999 frames, 1 to 999.
  expectPiece("Track_1.wav", 1, 1000);
  // The end is exclusive: sample 1000 is not in Track_1 and opens Track_2, so no sample is lost or
  // doubled at a cut.
  expectPiece("Track_2.wav", 1000, 3000);
  EXPECT_FALSE(host.editor.Position().Selected());
  EXPECT_EQ(script().shownOf(DialogScript::Kind::MsgBox).size(), 0u);
}

TEST_F(ChopperTest, WavPiecesKeepTheSoundsRateAndChannelsAt16Bits) {
  if (!suite::test::haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  loadTone(22050, 22050, 2);
  // The frames run from 0 to 22049, so 22050 is one past the last. As an exclusive end it gives
  // the second piece all 11025 remaining frames.
  addMarkers({100, 11025, 22050});  // the last marker at the very end
  frmMarkers->Show();
  chooseFolder(out);
  w().Command1.Click();
  expectPiece("Track_1.wav", 100, 11025);
  expectPiece("Track_2.wav", 11025, 22050);
  const QJsonObject s = probe(QDir(out).filePath("Track_2.wav"));
  EXPECT_EQ(s["codec_name"].toString(), "pcm_s16le");
  // ffprobe reports the rates as strings but the channel count as a number, hence the different
  // conversions.
  EXPECT_EQ(s["sample_rate"].toString(), "22050");
  EXPECT_EQ(s["channels"].toInt(), 2);
}

TEST_F(ChopperTest, Mp3PiecesAre128KbpsAtTheSoundsRateAndChannels) {
  if (!suite::test::haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  loadTone(3 * 32000, 32000, 2);
  // The second piece spans 64000 frames, which at 32000 Hz is the 2.0 seconds checked below.
  addMarkers({0, 32000, 96000});
  frmMarkers->Show();
  chooseFolder(out);
  w().opCh[1].setValue(true);
  w().Command1.Click();
  ASSERT_EQ(filesIn(out), (QStringList{"Track_1.mp3", "Track_2.mp3"}));
  const QJsonObject s = probe(QDir(out).filePath("Track_2.mp3"));
  EXPECT_EQ(s["codec_name"].toString(), "mp3");
  EXPECT_EQ(s["sample_rate"].toString(), "32000");
  EXPECT_EQ(s["channels"].toInt(), 2);
  EXPECT_EQ(s["bit_rate"].toString(), "128000");
  // MP3 stores whole frames and the encoder adds padding, so the duration can only be close to
  // that of the cut.
  EXPECT_NEAR(s["duration"].toString().toDouble(), 2.0, 0.1);
}

TEST_F(ChopperTest, FewerThanTwoMarkersOrEmptyPiecesWriteNothing) {
  struct Case {
    const char* name;
    std::vector<int64_t> starts;
  };
  const std::vector<Case> cases = {
      {"no marker", {}},
      {"one marker", {2000}},
      // Nothing between two markers at one place: no file (an empty selection would save it all).
      {"two markers at one place", {2000, 2000}},
      {"markers at 0 and 1", {0, 1}},
  };
  loadTone(5000);
  frmMarkers->Show();
  chooseFolder(out);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window stays open across the cases, so each one has to start from an empty marker
    // collection.
    markers().clear();
    addMarkers(c.starts);
    // A selection and a narrowed view are set up first, so the checks below prove that the chop
    // resets both even when it writes no piece.
    select(10, 20);
    host.editor.Position().setRangeStart(100);
    host.editor.Position().setRangeEnd(200);
    w().Command1.Click();
    EXPECT_EQ(filesIn(out), QStringList{});
    EXPECT_FALSE(host.editor.Position().Selected());
    // The view shows the whole sound again.
    EXPECT_EQ(host.editor.Position().RangeStart(), 0);
    EXPECT_EQ(host.editor.Position().RangeEnd(), 5000);
  }
}

TEST_F(ChopperTest, PieceNumbersAreNotPaddedAndRangedMarkersCountByTheirStart) {
  loadTone(11000);
  // Eleven markers, at 5, 1005 and so on up to 10005, bound ten pieces. The one for i = 3 is the
  // fourth marker and reaches from 3005 to 3705.
  for (int i = 0; i <= 10; ++i) markers().Add(i * 1000 + 5, i == 3 ? 700 : 0, "m");
  frmMarkers->Show();
  chooseFolder(out);
  w().txtFilePrefix.setText("Cut");
  w().Command1.Click();
  QStringList expected;
  for (int i = 1; i <= 10; ++i) expected << "Cut_" + QString::number(i) + ".wav";
  // The folder listing is sorted as text, where Cut_10 comes before Cut_2, so the expected names
  // need the same order.
  expected.sort();
  EXPECT_EQ(filesIn(out), expected);
  // The third piece ends where the ranged marker starts, and the fourth begins there too, not at
  // 3705.
  expectPiece("Cut_3.wav", 2005, 3005);
  expectPiece("Cut_4.wav", 3005, 4005);  // the ranged marker's length plays no part
  expectPiece("Cut_10.wav", 9005, 10005);
}

TEST_F(ChopperTest, OutputNames) {
  EXPECT_EQ(PieceFileName("/m/Cuts", "Track", 2, false), "/m/Cuts/Track_2.wav");
  // A folder that already ends in a separator must not get a second one.
  EXPECT_EQ(PieceFileName("/m/Cuts/", "Track", 10, true), "/m/Cuts/Track_10.mp3");
  EXPECT_EQ(PieceFileName("/m/Cuts", "", 1, false), "/m/Cuts/_1.wav");
}

TEST_F(ChopperTest, WithoutAFolderItAsksForOneAndWritesNothing) {
  loadTone(5000);
  addMarkers({0, 1000, 3000});
  frmMarkers->Show();
  chooseFolder(out);
  chooseFolder("");  // a cancelled second browse empties the box
  EXPECT_EQ(w().txtFolder.Text(), "");
  script().answerMsgBox(vbOK);
  w().Command1.Click();
  EXPECT_EQ(script().last().text, "ERROR: Please set a target folder.");
  EXPECT_EQ(script().last().title, App::Title());
  // Command1_Click takes the window off the top before the message and returns without raising it
  // again.
  EXPECT_FALSE(w().TopMost());
  EXPECT_EQ(filesIn(out), QStringList{});
}

TEST_F(ChopperTest, AFolderThatCannotBeWrittenGivesOneMessageAndLeavesNoFiles) {
  loadTone(5000);
  // Four markers would make three pieces, so a single message shows that the chop stops at the
  // first failure.
  addMarkers({0, 1000, 3000, 4000});
  frmMarkers->Show();
  // The chosen folder is gone by the time of the chop, or a file has taken its name.
  const QString gone = tempPath("gone"), taken = tempPath("taken");
  for (const QString& folder : {gone, taken}) {
    SCOPED_TRACE(folder.toStdString());
    QDir().mkpath(folder);
    chooseFolder(folder);
    QDir(folder).removeRecursively();
    if (folder == taken) {
      QFile f(taken);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Drops the folder dialog and the previous round's message from the record, so the count below
    // is for this chop alone.
    script().clearShown();
    script().answerMsgBox(vbOK);
    w().Command1.Click();
    ASSERT_EQ(script().shownOf(DialogScript::Kind::MsgBox).size(), 1u);
    EXPECT_TRUE(script().last().text.startsWith("ERROR: Could not write " + PieceFileName(folder, "Track", 1, false)))
        << script().last().text.toStdString();
    EXPECT_FALSE(host.editor.Position().Selected());
  }
  // Nothing beside the folders either (no temporary file left behind).
  EXPECT_FALSE(QFileInfo::exists(gone));
  // Only files are listed, so the cuts folder from SetUp does not appear; taken is the file this
  // test made itself, and its size of 0 shows that no piece was written over it.
  EXPECT_EQ(filesIn(tempDir()), QStringList{"taken"});
  EXPECT_EQ(QFileInfo(taken).size(), 0);
}

TEST_F(ChopperTest, CancelDuringAPieceStopsAfterItAndClosesTheWindow) {
  loadTone(10000);
  // Ten markers bound nine pieces. Starting at 1 instead of 0 keeps the shift of the first sample
  // out of this test.
  for (int i = 0; i <= 9; ++i) markers().Add(i * 1000 + 1, 0, "m");
  frmMarkers->Show();
  chooseFolder(out);
  // The main window's progress handler lets the message loop run: a click on Cancel lands then.
  bool clicked = false;
  int piecesDone = 0;
  QObject::connect(&host.editor, &AudioEditor2::Progress, [&](int percent) {
    // Two pieces have reported 100 percent by now, so this is the first progress report of the
    // third. The flag keeps later reports from clicking again.
    if (piecesDone == 2 && !clicked) {
      clicked = true;
      w().Command2.Click();
    }
    if (percent == 100) ++piecesDone;
  });
  w().Command1.Click();
  ASSERT_TRUE(clicked);
  // The third file is complete although Cancel came while it was being saved, and the fourth was
  // never begun.
  EXPECT_EQ(filesIn(out), (QStringList{"Track_1.wav", "Track_2.wav", "Track_3.wav"}));
  expectPiece("Track_3.wav", 2001, 3001);
  EXPECT_FALSE(w().Loaded());
  EXPECT_FALSE(host.editor.Position().Selected());
}

TEST_F(ChopperTest, OutsideAChopCancelOnlyCloses) {
  frmMarkers->Show();
  w().Command2.Click();
  EXPECT_FALSE(w().Loaded());
  frmMarkers->Show();  // the next load starts with an empty folder box again
  EXPECT_EQ(w().txtFolder.Text(), "");
}

TEST_F(ChopperTest, InstructionsBox) {
  frmMarkers->Show();
  script().answerMsgBox(vbOK);
  w().Command3.Click();
  const QStringList lines = script().last().text.split("\r\n");
  // Blank lines count as well; the neighbouring string literals in the source join into one line
  // each.
  ASSERT_EQ(lines.size(), 12);
  EXPECT_EQ(lines[0], "Instructions...");
  EXPECT_EQ(lines[7], "BE SURE to place a 'chop mark' at the beginning and end of the file!");
  EXPECT_EQ(lines[11],
            "The software will automaticaly chop the file and place the chopped tracks into the target folder.");
  EXPECT_EQ(script().last().title, App::Title());
  // The window is lowered for the box and has to be back on top once it is closed.
  EXPECT_TRUE(w().TopMost());
}

TEST_F(ChopperTest, ItsOwnMarkerListWorksOnTheSameMarkers) {
  loadTone(44100);
  markers().Add(1000, 500, "Intro");
  frmMarkers->Show();
  // The marker was added before the window opened, so loading must list it. The time is that of
  // its end: 1500 samples at 44100 Hz are 34 ms.
  EXPECT_EQ(rowsOf(w().Cue), QStringList{"[1]|1000 To 1500|Intro|34 ms"});
  // Equal bounds give a marker of length 0, whose position cell shows the start alone.
  select(4410, 4410);
  w().cmdAdd.Click();
  EXPECT_EQ(rowsOf(w().Cue).last(), "[2]|4410|Marker 2|100 ms");
  w().Cue.setSelectedItem(w().Cue.Item(2));
  w().Cue.DblClick();
  EXPECT_EQ(host.editor.Position().CurrentPosition(), 4410);
  // Locating does not rebuild the list, so row 2 is still selected and is the one deleted.
  w().cmdDelete.Click();
  EXPECT_EQ(markers().Count(), 1);
  w().Button1.Click();
  EXPECT_EQ(markers().Count(), 0);
  EXPECT_EQ(w().Cue.ItemCount(), 0);
}

}  // namespace
