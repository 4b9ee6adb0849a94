// Message boxes, input boxes and common dialogs under the test script.
#include "TestForms.h"
#include "platform/core/VbError.h"
#include "platform/ui/testing/UiTest.h"

#include <QFile>
#include <QFileInfo>

using namespace platform::ui;

// Each test queues answers in a script, calls a dialog function that would normally block for the
// user, and then reads back the record of what was shown. The answers must be queued before the
// call, because the call takes them in order and returns only when it has a result. One call may
// use several answers, as when a save dialog asks about overwriting and opens again. What happens
// when no fitting answer is waiting depends on the script's failure handler: with one set the box
// returns a fallback value, without one it throws.
class DialogsTest : public test::UiTest {};

TEST_F(DialogsTest, QueuedAnswerAndRecordedBox) {
  App::setTitle("Quorvel PRO v2018.1");
  script().answerMsgBox(vbNo);
  // The one argument packs a button set, an icon and a default button, and the record splits them
  // again. The default button is recorded from zero, so vbDefaultButton2 reads back as 1.
  int r = MsgBox("Save changes to\r\nsong.wav?", vbYesNoCancel | vbQuestion | vbDefaultButton2);
  EXPECT_EQ(r, vbNo);
  const auto& shown = script().last();
  EXPECT_EQ(shown.kind, DialogScript::Kind::MsgBox);
  EXPECT_EQ(shown.text, "Save changes to\r\nsong.wav?");
  EXPECT_EQ(shown.title, "Quorvel PRO v2018.1");
  EXPECT_EQ(shown.buttons, vbYesNoCancel);
  EXPECT_EQ(shown.icon, vbQuestion);
  EXPECT_EQ(shown.defaultButton, 1);
  // The title is set through a static call and not on an object of this test, so it is cleared
  // before leaving.
  App::setTitle({});
}

TEST_F(DialogsTest, UnansweredOrWrongAnswersFailAtOnceWithTheCancelValue) {
  QStringList failures;
  // With a handler in place a failure is only noted, so each MsgBox below still returns and its
  // fallback value can be checked.
  script().setFailureHandler([&](const QString& m) { failures << m; });
  // Nothing is queued here. A Yes/No box has no Cancel button, so the fallback is vbNo.
  EXPECT_EQ(MsgBox("Overwrite?", vbYesNo, "T"), vbNo);
  // vbRetry is not a button of an OK-only box, so the answer is refused and the box gives vbOK.
  script().answerMsgBox(vbRetry);
  EXPECT_EQ(MsgBox("Done", vbOKOnly, "T"), vbOK);
  script().answerInput("x");
  // An input answer does not fit a message box. It counts as a failure but is not used up, so the
  // InputBox below can still take it.
  EXPECT_EQ(MsgBox("Kind mismatch", vbOKCancel, "T"), vbCancel);
  EXPECT_EQ(failures.size(), 3);
  EXPECT_TRUE(failures[0].contains("Overwrite?"));
  EXPECT_EQ(InputBox("Name?"), "x");  // the input answer is still queued
}

TEST_F(DialogsTest, WithoutAHandlerAnUnansweredBoxThrows) {
  script().setFailureHandler(nullptr);
  EXPECT_THROW(MsgBox("nobody answers"), UnscriptedDialog);
  script().setFailureHandler([](const QString&) {});
}

TEST_F(DialogsTest, TimerTicksWhileAMessageBoxIsOpen) {
  uitest::MenuForm m;
  m.Timer1.setEnabled(true);
  // The callback runs while the box is open, before MsgBox returns. Moving the test clock on by
  // 2000 there must give two ticks, which shows that an open box does not hold up timers.
  script().answerMsgBox(vbOK).whileOpen([] { TestClock::advance(2000); });
  MsgBox("Recording...", vbOKOnly | vbInformation);
  EXPECT_EQ(m.ticks, 2);
}

TEST_F(DialogsTest, InputBoxAnswersAndCancel) {
  script().answerInput("Preset 1").cancelInput();
  EXPECT_EQ(InputBox("Preset name:", "Save", "New"), "Preset 1");
  // The default text offered by an input box is recorded in fileName, the same field the file
  // dialogs use.
  EXPECT_EQ(script().last().fileName, "New");
  bool cancelled = false;
  // Cancel returns an empty string, just as an empty entry would, so the optional flag is what
  // tells the two apart.
  EXPECT_EQ(InputBox("Preset name:", "Save", "New", &cancelled), "");
  EXPECT_TRUE(cancelled);
}

TEST_F(DialogsTest, SaveDialogWithFilterStringFilterIndexAndOverwritePrompt) {
  struct DlgForm : Form {
    DlgForm() : Form("frmDlg") {}
    CommonDialog CommonDialog1{this, "CommonDialog1"};
  } f;
  QString existing = tempPath("out/old.mp3");
  // Creates an empty file: the temporary QFile closes at the end of the statement. The file must
  // exist, or the overwrite prompt would not appear.
  QFile(existing).open(QIODevice::WriteOnly);
  QString fresh = tempPath("out/new.ogg");

  auto& cd = f.CommonDialog1;
  cd.setFilter("Wave (*.wav)|*.wav|MP3|*.mp3|OGG| *.ogg ; *.oga ");
  cd.setFilterIndex(2);
  cd.setFlags(cdlOFNOverwritePrompt | cdlOFNHideReadOnly);
  cd.setDialogTitle("Save As");
  // All three answers serve the single ShowSave below: old.mp3 is chosen, the overwrite prompt
  // gets No, the dialog opens again and new.ogg is chosen with filter 3.
  script().answerSave(existing, 2).answerMsgBox(vbNo).answerSave(fresh, 3);
  ASSERT_TRUE(cd.ShowSave());
  EXPECT_EQ(cd.FileName(), fresh);  // no default extension added or changed
  EXPECT_EQ(cd.FileTitle(), "new.ogg");
  EXPECT_EQ(cd.FilterIndex(), 3);
  auto saves = script().shownOf(DialogScript::Kind::Save);
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].filter, "Wave (*.wav)|*.wav|MP3|*.mp3|OGG| *.ogg ; *.oga ");
  // The record holds the filter index the dialog opened with, 2, while FilterIndex() reports the
  // user's final choice, 3.
  EXPECT_EQ(saves[0].filterIndex, 2);
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox)[0].text.startsWith("old.mp3 already exists."));

  // A plain cancel returns false and also empties FileName, so the name from the earlier save is
  // gone.
  script().cancelFile();
  EXPECT_FALSE(cd.ShowSave());
  EXPECT_EQ(cd.FileName(), "");
  // With CancelError set, the same cancel arrives as a thrown VbError and not as a false result.
  cd.setCancelError(true);
  script().cancelFile();
  try {
    cd.ShowSave();
    ADD_FAILURE() << "no error on cancel";
  } catch (const platform::VbError& e) {
    EXPECT_EQ(e.number(), cdlCancel);
  }
}

TEST_F(DialogsTest, SaveKeepsTheTypedNameAndGivesABareOneTheChosenTypesExtension) {
  struct DlgForm : Form {
    DlgForm() : Form("frmDlg") {}
    CommonDialog CommonDialog1{this, "CommonDialog1"};
  } f;
  auto& cd = f.CommonDialog1;
  cd.setFilter("M3U PlayList (*.m3u)|*.m3u|PLS PlayList (*.pls)|*.pls|All|*.*");
  struct Case {
    QString typed, defaultExt;
    int index;
    QString saved;
  };
  const QString dir = QFileInfo(tempPath("x")).absolutePath();
  // A typed extension wins over the chosen filter: keep.m3u stays although filter 2 is *.pls. A
  // bare name takes the filter's extension, so keep becomes keep.pls. The *.* filter has none to
  // give, so DefaultExt is used if set, and otherwise the name stays bare. In keep.v2 the .v2
  // already counts as an extension, so m3u is not added.
  for (const Case& c : {Case{"keep.m3u", "", 2, "keep.m3u"}, Case{"keep", "", 2, "keep.pls"},
                        Case{"keep", "", 1, "keep.m3u"}, Case{"keep", "wav", 3, "keep.wav"},
                        Case{"keep", "", 3, "keep"}, Case{"keep.v2", "m3u", 1, "keep.v2"}}) {
    // Set on each pass, also to empty, so that the "wav" of one case does not carry over into the
    // next.
    cd.setDefaultExt(c.defaultExt);
    script().answerSave(dir + "/" + c.typed, c.index);
    ASSERT_TRUE(cd.ShowSave());
    EXPECT_EQ(cd.FileName(), dir + "/" + c.saved) << c.typed.toStdString() << " " << c.index;
  }
  // A folder that is not there: the dialog's own message, and back to the dialog.
  script().answerSave(dir + "/missing/keep.pls", 2).answerMsgBox(vbOK).cancelFile();
  EXPECT_FALSE(cd.ShowSave());
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).back().text.contains("Path does not exist."));
  // The last Save record is the second showing, which opens with the rejected path still filled
  // in.
  EXPECT_EQ(script().shownOf(DialogScript::Kind::Save).back().fileName, dir + "/missing/keep.pls");
}

TEST_F(DialogsTest, OpenSeveralFilesGivesFolderAndNames) {
  struct DlgForm : Form {
    DlgForm() : Form("frmDlg") {}
    CommonDialog CommonDialog1{this, "CommonDialog1"};
  } f;
  auto& cd = f.CommonDialog1;
  cd.setFlags(cdlOFNAllowMultiselect | cdlOFNExplorer);
  script().answerOpen({"/music/a.wav", "/music/b.wav"}).answerOpen({"/music/c.wav"});
  ASSERT_TRUE(cd.ShowOpen());
  // Several files come back as one string: the folder, then the bare names, with a zero character
  // between the parts. A single file comes back as its plain full path.
  EXPECT_EQ(cd.FileName(), QString("/music") + QChar(0) + "a.wav" + QChar(0) + "b.wav");
  EXPECT_EQ(cd.FileNames(), (QStringList{"/music/a.wav", "/music/b.wav"}));
  ASSERT_TRUE(cd.ShowOpen());
  EXPECT_EQ(cd.FileName(), "/music/c.wav");

  script().answerColor(RGB(1, 2, 3)).cancelColor();
  cd.setColor(vbWhite);
  EXPECT_TRUE(cd.ShowColor());
  EXPECT_EQ(cd.Color(), RGB(1, 2, 3));
  // Cancelling keeps the colour chosen before.
  EXPECT_FALSE(cd.ShowColor());
  EXPECT_EQ(cd.Color(), RGB(1, 2, 3));
}

TEST_F(DialogsTest, FilterStringsIncludingMalformedOnes) {
  struct Case {
    QString filter;
    std::vector<std::pair<QString, QStringList>> expect;
  };
  // Descriptions and pattern lists alternate between the bars. Patterns are split at semicolons,
  // trimmed, and empty ones dropped, so " *.mp3 ; *.OGG ;;" gives two. A description without
  // patterns gets "*", and an empty pair gives no entry.
  const std::vector<Case> cases = {
      {"Wave|*.wav", {{"Wave", {"*.wav"}}}},
      {"Audio| *.mp3 ; *.OGG ;;|All|*.*", {{"Audio", {"*.mp3", "*.OGG"}}, {"All", {"*.*"}}}},
      {"Only a description", {{"Only a description", {"*"}}}},
      {"A|*.a|B", {{"A", {"*.a"}}, {"B", {"*"}}}},
      {"A|*.a|", {{"A", {"*.a"}}}},
      {"|||", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    auto got = parseFilter(c.filter);
    // Must stop the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(got.size(), c.expect.size()) << c.filter.toStdString();
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].description, c.expect[i].first) << c.filter.toStdString();
      EXPECT_EQ(got[i].patterns, c.expect[i].second) << c.filter.toStdString();
    }
  }
  FilterEntry audio{"Audio", {"*.mp3", "*.wav"}};
  // Letter case is ignored, but the pattern must fit the whole name, so a.wav.txt is not a *.wav
  // file.
  EXPECT_TRUE(matchesFilter("SONG.MP3", audio));
  EXPECT_TRUE(matchesFilter("a.Wav", audio));
  EXPECT_FALSE(matchesFilter("a.wav.txt", audio));
  // "*.*" means every file, even a name without a dot.
  EXPECT_TRUE(matchesFilter("README", FilterEntry{"All", {"*.*"}}));
}

TEST_F(DialogsTest, FolderBrowserGivesFolderOrEmpty) {
  // Drops the last part of the path, so ".../pick/x" becomes ".../pick".
  QString dir = tempPath("pick/x").section('/', 0, -2);
  script().answerFolder(dir).answerFolder("").answerFolder(dir + "/missing");
  EXPECT_EQ(BrowseForFolder(nullptr, "Choose a folder"), dir);
  EXPECT_EQ(script().last().text, "Choose a folder");
  EXPECT_EQ(BrowseForFolder(nullptr, "Choose a folder"), "");
  // A chosen folder that does not exist gives the same empty result as a cancel.
  EXPECT_EQ(BrowseForFolder(nullptr, "Choose a folder"), "");
}
