// Album maker: files picked one by one join the document in order, with or without three
// seconds of silence after each, measured on the document as saved.
#include "editor/tools/joiner/frmJoiner.h"
#include "editor/tools/joiner/tests/JoinerTestHost.h"

namespace quorvel::test {
namespace {

using namespace platform::ui;

constexpr int kRate = 44100;
constexpr int64_t kSilenceFrames = 3 * kRate;
constexpr double kHzTolerance = 2.0;

struct Piece {
  double hz;
  double seconds;
  int64_t frames() const { return int64_t(seconds * kRate); }
};
const std::vector<Piece> kPieces = {{441, 0.5}, {882, 0.3}, {1323, 0.4}};

class AlbumMakerTest : public JoinerTest {
protected:
  frmJoinerForm& form() {
    frmJoiner->Attach(*host, *host);
    frmJoiner->Show();
    return *frmJoiner;
  }
  QStringList pieceFiles() {
    QStringList files;
    for (size_t i = 0; i < kPieces.size(); ++i)
      files << fixture(QString("piece%1.wav").arg(i), sine(kPieces[i].hz, kPieces[i].seconds, kRate, 2));
    return files;
  }
  // Picks the file in the add button's dialog; `refused` answers the error box it then expects.
  void add(const QString& path, bool refused = false) {
    script().answerOpen({path});
    if (refused) script().answerMsgBox(vbOK);
    form().BtnEnh2.Click();
  }
  // Checks that the pieces stand at `from` in order, each followed by `gap` frames of silence.
  void expectPieces(const Sound& doc, int64_t from, int64_t gap) {
    int64_t at = from;
    for (const Piece& p : kPieces) {
      EXPECT_NEAR(dominantFrequency(slice(doc, at, p.frames()), kRate), p.hz, kHzTolerance) << "piece at " << at;
      at += p.frames();
      if (gap) {
        EXPECT_EQ(peak(slice(doc, at, gap)), 0.0) << "silence at " << at;
      }
      at += gap;
    }
    EXPECT_EQ(doc.frames(), at);
  }
};

TEST_F(AlbumMakerTest, ThreeFilesIntoAnEmptyDocumentEachFollowedByThreeSeconds) {
  form();
  EXPECT_EQ(frmJoiner->Caption(), "Album maker");
  EXPECT_EQ(frmJoiner->Check1.Value(), 1);
  for (const QString& f : pieceFiles()) add(f);

  const auto opens = script().shownOf(DialogScript::Kind::Open);
  ASSERT_EQ(opens.size(), 3u);
  EXPECT_EQ(opens[0].title, "Open ...");
  EXPECT_EQ(opens[0].filter, "WAV Files (*.wav)|*.wav|MP3 Files (*.mp3)|*.mp3|OGG Files (*.ogg)|*.ogg"
                             "|WMA Files (*.wma)|*.wma|CD Tracks (*.cda)|*.cda");
  EXPECT_EQ(host->caption, "Quorvel PRO v2018.1 >>> New File");
  EXPECT_EQ(host->fileName, "/music/old.wav");  // the path box is left alone
  EXPECT_FALSE(ed().Position().Selected());
  EXPECT_TRUE(frmJoiner->BtnEnh2.Enabled());
  expectPieces(document(), 0, kSilenceFrames);
}

TEST_F(AlbumMakerTest, WithTheBoxClearedFilesFollowALoadedSoundDirectly) {
  const Piece first{2205, 0.25};
  ASSERT_EQ(ed().Open(fixture("loaded.wav", sine(first.hz, first.seconds, kRate, 2))), 0);
  ed().Position().setCurrentPosition(100);  // the cursor does not decide where files go
  form().Check1.setValue(0);
  for (const QString& f : pieceFiles()) add(f);

  const Sound doc = document();
  EXPECT_NEAR(dominantFrequency(slice(doc, 0, first.frames()), kRate), first.hz, kHzTolerance);
  expectPieces(doc, first.frames(), 0);
  EXPECT_EQ(host->caption, "Quorvel PRO v2018.1 - old.wav");  // not an album of an empty document
}

TEST_F(AlbumMakerTest, CancelChangesNothing) {
  ASSERT_EQ(ed().Open(fixture("loaded.wav", sine(441, 0.2, kRate, 2))), 0);
  const Sound before = document();
  script().cancelFile();
  form().BtnEnh2.Click();
  EXPECT_EQ(document().samples, before.samples);
  EXPECT_EQ(script().shownOf(DialogScript::Kind::MsgBox).size(), 0u);
}

// A file the editor cannot read: the message, the album so far kept, the button usable, and the
// next file joins as usual.
TEST_F(AlbumMakerTest, AnUndecodableFileIsReportedAndLosesNothing) {
  const QStringList files = pieceFiles();
  add(files[0]);
  const Sound before = document();

  add(garbage("broken.wav"), true);
  EXPECT_EQ(script().last().text, "Unknown ERROR - action cancelled.");
  EXPECT_EQ(document().samples, before.samples);
  EXPECT_TRUE(frmJoiner->BtnEnh2.Enabled());
  EXPECT_EQ(frmJoiner->MousePointer(), int(vbDefault));

  add(tempPath("missing.wav"), true);
  EXPECT_EQ(document().samples, before.samples);

  add(files[1]);
  add(files[2]);
  expectPieces(document(), 0, kSilenceFrames);
}

}  // namespace
}  // namespace quorvel::test
