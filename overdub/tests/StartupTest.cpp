// Start-up, layout and shut-down of the two-deck window: the order of the steps, the work folders
// in the private scratch area (a set per running instance), the decks' look, the players and VU
// meters, geometry kept in proportion, and a close that leaves no folder behind.
#include "PrundleFixture.h"

#include <QWidget>

namespace overdub::test {
namespace {

// Adds nothing to the fixture of its own. Tests that must prepare the environment or other folders
// do so before their first win(), because start-up picks its folders then.
class StartupTest : public PrundleTest {};

TEST_F(StartupTest, StartsInOrderWithFoldersInTheScratchArea) {
  frmMainForm& w = win();
  // The whole list is compared, so an added, missing or reordered start-up step fails here.
  EXPECT_EQ(w.startupTrace, (QStringList{"Load: work folders", "Deck 1 look", "Deck 2 look", "TempDirectory",
                                         "InitPlayers 3", "Players 0 1 2"}));
  EXPECT_EQ(w.Caption(), "Prundle");
  EXPECT_TRUE(w.KeyPreview());
  const QString scratch = platform::paths::scratchFolder();
  const QString names[] = {"Prundle", "Prundle2", "Prundle3"};
  for (int i = 0; i < 3; ++i) {
    // cleanPath drops a trailing slash, which filePath does not add, so both sides have the same
    // form.
    EXPECT_EQ(QDir::cleanPath(w.folders.folder(i)), QDir(scratch).filePath(names[i]));
    EXPECT_TRUE(QDir(w.folders.folder(i)).exists()) << i;
  }
  // Each deck keeps its working file in its own folder.
  ed(1).New(44100, 2);
  ed(2).New(44100, 2);
  // Only the beginning of the path is compared, so a subfolder of the deck's folder passes too.
  EXPECT_TRUE(ed(1).TempDirectory().startsWith(w.folders.deck1()));
  EXPECT_TRUE(ed(2).TempDirectory().startsWith(w.folders.deck2()));
}

TEST_F(StartupTest, DecksPlayersAndMetersAsSetUp) {
  frmMainForm& w = win();
  // The two decks mirror each other: deck 1 is green with red contrast, deck 2 red with green.
  struct Look {
    AudioEditorHost* deck;
    uint32_t waveform, contrast;
  } looks[] = {{&w.AudioEditor1, RGB(0, 255, 0), RGB(255, 0, 0)}, {&w.AudioEditor2, RGB(255, 0, 0), RGB(0, 255, 0)}};
  for (const Look& l : looks) {
    EXPECT_EQ(l.deck->Colors().Waveform(), l.waveform);
    EXPECT_EQ(l.deck->Colors().Contrast(), l.contrast);
    EXPECT_EQ(l.deck->VerticalScale().ScaleType(), 3);
    EXPECT_EQ(l.deck->HorizontalScale().ScaleType(), 3);
    EXPECT_FALSE(l.deck->VerticalScale().Enabled());
    EXPECT_TRUE(l.deck->HorizontalScale().Enabled());
    EXPECT_TRUE(l.deck->editor().FileInfo().SaveExtraInfoEnabled());
  }
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(w.Mp3play1().player(p)) << p;
  // Valid player numbers end at 2, and the meters below end one earlier, at 1.
  EXPECT_FALSE(w.Mp3play1().player(3));
  EXPECT_TRUE(w.Mp3play1().VuMeter().widget(0));
  EXPECT_TRUE(w.Mp3play1().VuMeter().widget(1));
  EXPECT_FALSE(w.Mp3play1().VuMeter().widget(2));
  EXPECT_EQ(w.Mp3play1().VuMeter().ColorLine(0), int32_t(RGB(255, 0, 0)));
  // Start-up state: timers off, labels empty, every button enabled.
  for (Timer* t : {&w.TimerPosition, &w.TimerPosition2, &w.Timer6, &w.Timer6b}) EXPECT_FALSE(t->Enabled());
  EXPECT_EQ(w.lblBPM.Caption(), "");
  for (int n : {1, 2})
    for (SMButton* b : w.deck(n).buttonSet) EXPECT_TRUE(b->Enabled());
  EXPECT_FALSE(w.Label1b.Visible());
  EXPECT_FALSE(w.SeekBar.Visible());
}

TEST_F(StartupTest, GeometryInTwipsKeptInProportionWhenResized) {
  frmMainForm& w = win();
  // Expected places in twips. Button7's top is 480 + 7 * 360 = 3000 twips, which is 200 pixels.
  struct Place {
    Control* c;
    int left, top, width, height;
  } places[] = {{&w.AudioEditor1, 960, 480, 9105, 2895}, {&w.AudioEditor2, 960, 4200, 9105, 2875},
                {&w.Button7, 120, 480 + 7 * 360, 780, 300},  {&w.Button24, 6360, 7560, 435, 300},
                {&w.TimeDisplay2, 5040, 7080, 1410, 450},    {&w.Picture2, 10200, 480, 675, 2895},
                {&w.Frame1, 11040, 430, 5175, 8175},         {&w.Button36, 15720, 120, 675, 300}};
  // Twips read back to the pixel (15 twips).
  for (const Place& p : places) {
    EXPECT_NEAR(p.c->Left(), p.left, 15) << p.c->Name().toStdString();
    EXPECT_NEAR(p.c->Top(), p.top, 15) << p.c->Name().toStdString();
    EXPECT_NEAR(p.c->Width(), p.width, 15) << p.c->Name().toStdString();
    EXPECT_NEAR(p.c->Height(), p.height, 15) << p.c->Name().toStdString();
  }
  w.Show();
  // The unscaled size is read after Show and before the resize, as the base for both factors.
  const int w0 = w.ScaleWidth(), h0 = w.ScaleHeight();
  const double fontBefore = w.Button24.FontSize();
  // Width and height grow by different factors, so a control scaled along the wrong axis is
  // noticed.
  w.window()->resize(w.window()->width() * 3 / 2, w.window()->height() * 2);
  QCoreApplication::processEvents();
  // The factors come from the size the window really got, which need not be exactly 1.5 and 2.
  const double sx = double(w.ScaleWidth()) / w0, sy = double(w.ScaleHeight()) / h0;
  // If the resize had no effect, the factor would be 1 and the checks below would pass without any
  // scaling.
  ASSERT_GT(sx, 1.3);
  for (const Place& p : places) {
    // One pixel of rounding in the old place grows with the factor and the new place adds another:
    // at 1.5 the tolerance is 15 * 2.5 = 37.5 twips.
    EXPECT_NEAR(p.c->Left(), p.left * sx, 15 * (1 + sx)) << p.c->Name().toStdString();
    EXPECT_NEAR(p.c->Top(), p.top * sy, 15 * (1 + sy)) << p.c->Name().toStdString();
    EXPECT_NEAR(p.c->Width(), p.width * sx, 15 * (1 + sx)) << p.c->Name().toStdString();
    EXPECT_NEAR(p.c->Height(), p.height * sy, 15 * (1 + sy)) << p.c->Name().toStdString();
  }
  EXPECT_EQ(w.Button24.FontSize(), fontBefore);
}

TEST_F(StartupTest, CloseEmptiesAndRemovesItsFoldersEvenWhileADeckPlays) {
  // A second running instance holds the first set; this window takes the next one.
  WorkFolders other;
  // The other set has to exist before win() runs, or the window would take the first set itself.
  ASSERT_TRUE(other.create());
  writeFile(other.deck1() + "keep.wav", "other instance");
  frmMainForm& w = win();
  EXPECT_NE(w.folders.deck1(), other.deck1());
  // Left from a killed run: reused silently, emptied at close.
  writeFile(w.folders.deck3() + "old.tmp", "x");
  load(1);
  w.BtnEnh20.Click();
  ASSERT_TRUE(w.TimerPosition.Enabled());
  play(200);
  // The paths are copied before Unload, because they are checked after the window has shut down.
  const QStringList folders = {w.folders.deck1(), w.folders.deck2(), w.folders.deck3()};
  bool ended = false;
  // Stands in for ending the program, so the test runs on and can see that the close got that far.
  w.endProgram = [&] { ended = true; };
  w.Unload();
  EXPECT_TRUE(ended);
  for (const QString& f : folders) EXPECT_FALSE(QDir(f).exists()) << f.toStdString();
  // The close may remove only its own set; the other instance's file must survive with its
  // content.
  EXPECT_EQ(fileBytes(other.deck1() + "keep.wav"), "other instance");
  other.removeAll();
}

TEST_F(StartupTest, AScratchAreaThatCannotBeMadeStillStartsAndPlayReportsIt) {
  // A regular file in the middle of the path makes creating the folder fail, whatever rights the
  // user has.
  const QString blocked = writeFile(tempPath("blocked"), "a file, not a folder");
  const QByteArray scratch = qgetenv("SUITE_SCRATCH_DIR");
  qputenv("SUITE_SCRATCH_DIR", (blocked + "/scratch").toUtf8());
  frmMainForm& w = win();
  // Restored once the window is up, so the blocked path applies to start-up only.
  qputenv("SUITE_SCRATCH_DIR", scratch);
  EXPECT_EQ(w.Caption(), "Prundle");
  load(1);
  // The answer is queued before the click, since the message box opens while the click is handled.
  script().answerMsgBox(vbOK);
  w.BtnEnh20.Click();
  EXPECT_EQ(script().last().text, "can't do it?");
  EXPECT_EQ(script().last().title, "Prundle");
  EXPECT_FALSE(w.TimerPosition.Enabled());
}

}  // namespace
}  // namespace overdub::test
