// The playlist builder driven as a user would: both panels, their buttons, dialogs and messages,
// the player's events and the position timer, on the stepped file device.
#include "players/ulbrane/Form1.h"

#include "components/player/testing/SteppedPlayback.h"
#include "components/audio/device/Devices.h"
#include "components/player/Player.h"
#include "components/player/PlaylistFile.h"
#include "platform/ui/testing/UiTest.h"
#include "platform/ui/TextFit.h"
#include "testsupport/Signals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <sys/stat.h>

using namespace ulbrane;
using namespace platform::ui;
using namespace suite::test;

namespace {

class UlbraneWindow : public test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    audio::useSteppedFileOutput(tempPath("heard.wav"));
    form_ = std::make_unique<Form1Form>();
    form_->Show();
  }
  void TearDown() override {
    form_.reset();
    UiTest::TearDown();
  }
  Form1Form& f() { return *form_; }

  QString song(const QString& name, double seconds = 1.0) {
    const QString path = tempPath("music/" + name);
    EXPECT_TRUE(writeWav(path, sine(440, seconds)));
    return path;
  }
  void add(CommandButton& button, const QString& path) {
    script().answerOpen({path});
    button.Click();
  }
  QStringList titles(ListView& list) {
    QStringList out;
    for (int i = 1; i <= list.ItemCount(); ++i) out << list.Item(i).SubItems(2);
    return out;
  }
  int selectedRow(ListView& list) {
    ListItem row = list.SelectedItem();
    return row.valid() ? row.Index() : 0;
  }
  // Runs the sound on and lets the player's events through.
  void advance(int ms) { ASSERT_TRUE(player::testing::playSteps(f().Amp3dj1(), ms, ms, false)); }
  std::unique_ptr<Form1Form> form_;
};

TEST_F(UlbraneWindow, PanelTwoLiesBelowTheWindowYetTabReachesIt) {
  EXPECT_EQ(f().Caption(), "Ulbrane");
  EXPECT_GE(f().Frame2.Top(), f().ScaleHeight());
  EXPECT_EQ(f().ListView1.ColumnText(3), "Title");
  QWidget* start = f().ListView1.widget();
  bool reached = false;
  for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
    if (w == f().ListView2.widget() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) reached = true;
  EXPECT_TRUE(reached);
  EXPECT_EQ(textsThatDoNotFit(f().window()), QStringList());  // no caption cut
}

TEST_F(UlbraneWindow, AddInsertsAtTheSelectedRowAndMovesStopAtTheEnds) {
  add(f().CommandAddSong1, song("a.wav"));  // an empty list: the first item
  add(f().CommandAddSong1, song("b.wav"));  // at the selected row (a), so before it
  EXPECT_EQ(titles(f().ListView1), QStringList({"b", "a"}));
  EXPECT_EQ(selectedRow(f().ListView1), 1);
  EXPECT_EQ(f().ListView1.Item(1).SubItems(1), "00:01");
  EXPECT_EQ(script().last().filter.count('|'), 27);  // fourteen entries
  f().ListView1.setSelectedItem(ListItem());
  add(f().CommandAddSong1, song("c.wav"));  // rows but none selected: at the end
  EXPECT_EQ(titles(f().ListView1), QStringList({"b", "a", "c"}));
  EXPECT_EQ(selectedRow(f().ListView1), 3);

  f().CommandMoveDown1.Click();  // the last row: nothing changes
  EXPECT_EQ(titles(f().ListView1), QStringList({"b", "a", "c"}));
  EXPECT_EQ(f().ActiveControl(), &f().ListView1);
  f().ListView1.setSelectedItem(f().ListView1.Item(1));
  f().CommandMoveUp1.Click();  // the first row: nothing changes
  EXPECT_EQ(titles(f().ListView1), QStringList({"b", "a", "c"}));
  f().CommandMoveDown1.Click();
  EXPECT_EQ(titles(f().ListView1), QStringList({"a", "b", "c"}));
  EXPECT_EQ(selectedRow(f().ListView1), 2);
  f().CommandRemove1.Click();
  EXPECT_EQ(titles(f().ListView1), QStringList({"a", "c"}));
  EXPECT_EQ(selectedRow(f().ListView1), 0);
  f().CommandRemove1.Click();  // none selected: nothing
  f().CommandPlay1.Click();
  EXPECT_EQ(titles(f().ListView1), QStringList({"a", "c"}));
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 0);
  script().cancelFile();
  f().CommandAddSong1.Click();
  EXPECT_EQ(f().ListView1.ItemCount(), 2);
}

TEST_F(UlbraneWindow, ListFilesAndTheirErrors) {
  add(f().CommandAddSong1, song("a.wav"));
  add(f().CommandAddSong1, song("b.wav"));
  // The PLS entry of the filter writes PLS, even into a name ending in ".m3u".
  const QString saved = tempPath("x.m3u");
  script().answerSave(saved, 2);
  f().CommandSave1.Click();
  EXPECT_TRUE(fileBytes(saved).startsWith("[playlist]\n"));
  // Replacing it asks first; No keeps the file.
  const QByteArray before = fileBytes(saved);
  script().answerSave(saved, 1).answerMsgBox(vbNo).cancelFile();
  f().CommandSave1.Click();
  EXPECT_EQ(fileBytes(saved), before);

  // Loaded into panel 2.
  script().answerOpen({saved});
  f().CommandLoad2.Click();
  EXPECT_EQ(titles(f().ListView2), QStringList({"b", "a"}));

  // A bad file: the message, and the rows stay.
  QByteArray junk("\x01\x02");
  junk.append('\0');
  script().answerOpen({writeFile(tempPath("bad.m3u"), junk)}).answerMsgBox(vbOK);
  f().CommandLoad2.Click();
  EXPECT_EQ(script().last().text, "Error loading playlist");
  EXPECT_EQ(titles(f().ListView2), QStringList({"b", "a"}));

  // A folder that cannot take the file (here a plain file stands where the folder should be).
  const QString notAFolder = writeFile(tempPath("plain"), "x");
  script().answerSave(notAFolder + "/y.m3u", 1).answerMsgBox(vbOK).cancelFile();
  f().CommandSave1.Click();
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).back().text.contains("Path does not exist."));
  EXPECT_FALSE(QFileInfo::exists(notAFolder + "/y.m3u"));

  // A name typed without an extension takes the chosen type's.
  script().answerSave(tempPath("typed"), 2);
  f().CommandSave1.Click();
  EXPECT_TRUE(fileBytes(tempPath("typed.pls")).startsWith("[playlist]"));
}

TEST_F(UlbraneWindow, SpecialFilesAreRefusedAsListsWithoutAHang) {
  add(f().CommandAddSong1, song("a.wav"));
  const QString fifo = tempPath("pipe.m3u"), zero = tempPath("zero.m3u");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  for (const QString& bad : {fifo, zero, tempDir()}) {
    script().answerOpen({bad}).answerMsgBox(vbOK);
    f().CommandLoad1.Click();
    EXPECT_EQ(script().last().text, "Error loading playlist") << bad.toStdString();
    EXPECT_EQ(titles(f().ListView1), QStringList({"a"}));
  }
}

TEST_F(UlbraneWindow, NextAndPreviousPassOverAMissingFile) {
  const QString list = writeFile(tempPath("list.m3u"), (song("a.wav", 3.0) + "\n" + tempPath("music/gone.wav") + "\n" +
                                                        song("c.wav", 3.0) + "\n").toUtf8());
  script().answerOpen({list});
  f().CommandLoad1.Click();
  f().ListView1.setSelectedItem(f().ListView1.Item(1));
  f().CommandPlay1.Click();
  advance(20);
  f().CommandNext1.Click();
  advance(20);
  EXPECT_EQ(selectedRow(f().ListView1), 3);
  EXPECT_TRUE(f().Amp3dj1().player(0)->path().endsWith("c.wav"));
  f().CommandPrev1.Click();
  advance(20);
  EXPECT_EQ(selectedRow(f().ListView1), 1);
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 1);
}

TEST_F(UlbraneWindow, PlayingFollowsTheListAndBothPlayersPlayAtOnce) {
  add(f().CommandAddSong1, song("a.wav", 3.0));
  f().ListView1.setSelectedItem(ListItem());
  add(f().CommandAddSong1, song("b.wav", 3.0));
  add(f().CommandAddSong2, song("c.wav", 3.0));
  f().ListView1.setSelectedItem(f().ListView1.Item(1));
  f().CommandPlay1.Click();
  f().CommandPlay2.Click();
  advance(500);
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(0), 1);
  EXPECT_EQ(f().Amp3dj1().GetPlayerStatus(1), 1);

  // ">" loads the next item: its row is selected and the list takes the focus.
  f().CommandPlay2.widget()->setFocus();
  f().CommandNext1.Click();
  advance(20);
  EXPECT_EQ(selectedRow(f().ListView1), 2);
  EXPECT_EQ(f().ActiveControl(), &f().ListView1);

  f().CommandPause1.Click();
  EXPECT_EQ(f().CommandPause1.Caption(), "Resume");
  f().CommandPause1.Click();
  advance(20);
  EXPECT_EQ(f().CommandPause1.Caption(), "Pause");
  f().CommandStop2.Click();
  f().CommandPause2.Click();  // a stopped player is still paused, and says so
  EXPECT_EQ(f().CommandPause2.Caption(), "Resume");

  // The timer: positions in percent, "0%" for a player without a position.
  f().Amp3dj1().CloseSound(1);
  TestClock::advance(500);
  EXPECT_EQ(f().LabelPosition2.Caption(), "0%");
  EXPECT_TRUE(f().LabelPosition1.Caption().endsWith('%'));
  EXPECT_NE(f().LabelPosition1.Caption(), "0%");
  EXPECT_EQ(f().Amp3dj1().PositionUnit(), 0);

  // Volumes: panel 2's slider is upside down.
  f().SliderVolume2.setValue(30);
  EXPECT_EQ(f().Amp3dj1().GetVolume(1), 70);
  EXPECT_EQ(f().SliderVolume2.ToolTipText(), "70");
  f().NCTSliderA21.setValue(40);
  EXPECT_EQ(f().Amp3dj1().GetVolume(0), 40);
}

}  // namespace
