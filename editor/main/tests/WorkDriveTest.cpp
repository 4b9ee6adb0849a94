// The work-drive dialog on the real main window: moving the work folder to another mapped drive
// carries the presets over and switches the editor; a drive that cannot take it, and cancel,
// change nothing.
#include "WindowFixture.h"

#include "editor/main/frmPath.h"

namespace quorvel::test {
namespace {

const QString kConfirm = "message box|Confirm...|Please confirm that you want to set the 'temp path' to the selected drive.  ";

class WorkDriveTest : public WindowTest {
protected:
  // The old work folder as a user has it: presets (nested too), the old settings file, scratch.
  void fillWork() {
    write(workFile("Effects/Echo/Hall.ech"), "hall preset");
    write(workFile("Effects/top.eq"), QByteArray(70000, 'q'));  // more than one copy block
    write(workFile("2009_config.dat"), "old config\r\n");
    write(workFile("2013_history.dat"), "\r\n\r\n\r\n");
    write(workFile("decoded.wav"), "x");
  }
  // A document in the editor, opened by File > Open.
  void openTone() {
    script().answerOpen({tone("doc.wav")});
    win().mnuOpen.choose();
    ASSERT_EQ(win().editor().Position().TotalSamples(), 44100);
  }
  frmPathForm& openDialog() {
    win().mnuSetDrive.choose();
    return frmPath.get();
  }
  // Chooses `drive` in the dialog and presses "Set", confirming; the box that follows is answered OK.
  void set(const QString& drive) {
    frmPathForm& f = frmPath.get();
    f.Drive1.setDrive(drive);
    script().answerMsgBox(vbOK).answerMsgBox(vbOK);
    f.Button1.Click();
  }
  // The old folder, the stored drive and the editor's work folder are as start-up left them.
  void expectNothingChanged() {
    EXPECT_EQ(read(workFile("Effects/Echo/Hall.ech")), "hall preset");
    EXPECT_EQ(read(workFile("2009_config.dat")), "old config\r\n");
    EXPECT_TRUE(QFile::exists(workFile("decoded.wav")));
    EXPECT_EQ(config("Path"), "<none>");
    EXPECT_EQ(win().strTempDrive, "C");
    EXPECT_EQ(QFileInfo(win().editor().TempDirectory()).canonicalPath(), QFileInfo(work()).canonicalFilePath());
  }
  static QString lastBox(DialogScript& s) { return QString("%1|%2").arg(s.last().title, s.last().text); }
};

TEST_F(WorkDriveTest, ShowsTheStoredDriveAndItsWorkFolder) {
  const QString d = mapDrive('D');
  setConfig("Path", "D");
  frmPathForm& f = openDialog();
  EXPECT_EQ(f.Caption(), "Set drive for temp folder...");
  EXPECT_EQ(f.Label1.Caption(), "Current Temp Path:");
  EXPECT_EQ(f.Label2.Caption(), "D:\\Quorvel_PRO");
  EXPECT_EQ(f.Drive1.Drive(), "d:");
  EXPECT_EQ(f.Button1.Caption(), "Set");
  EXPECT_EQ(f.Button2.Caption(), "Cancel");
  EXPECT_TRUE(f.Label3.Caption().startsWith("IMPORTANT: if you have a file loaded"));
  // A stored drive that is not mapped: the list keeps its own choice, the label the folder.
  f.Unload();
  setConfig("Path", "Q");
  frmPathForm& g = openDialog();
  EXPECT_EQ(g.Label2.Caption(), "Q:\\Quorvel_PRO");
  EXPECT_EQ(g.Drive1.Drive(), "c:");
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(WorkDriveTest, SetMovesPresetsAndEditorToTheNewDrive) {
  const QString d = mapDrive('D');
  const QString newWork = QDir(d).filePath("Quorvel_PRO");
  fillWork();
  openTone();
  const Sound before = readWav(win().editor().TempDirectory());
  openDialog();
  set("d:");

  const QStringList boxes = shownTexts();
  ASSERT_GE(boxes.size(), 2);
  EXPECT_EQ(boxes[boxes.size() - 2], kConfirm);
  EXPECT_EQ(script().shown()[boxes.size() - 2].buttons, int(vbOKCancel));
  EXPECT_EQ(script().shown()[boxes.size() - 2].icon, int(vbExclamation));
  EXPECT_EQ(script().last().text, "New temp path has been created and is now active.");
  EXPECT_FALSE(frmPath.get().Loaded());

  EXPECT_EQ(read(newWork + "/Effects/Echo/Hall.ech"), "hall preset");
  EXPECT_EQ(read(newWork + "/Effects/top.eq"), QByteArray(70000, 'q'));
  EXPECT_EQ(read(newWork + "/2009_config.dat"), "old config\r\n");
  EXPECT_FALSE(QFile::exists(newWork + "/decoded.wav"));
  EXPECT_FALSE(QFileInfo::exists(work()));
  EXPECT_EQ(config("Path"), "D");
  EXPECT_EQ(win().strTempDrive, "D");

  // The document is untouched and its work file now lives in the new folder.
  EXPECT_EQ(win().editor().Position().TotalSamples(), 44100);
  const QString workFile = win().editor().TempDirectory();
  EXPECT_EQ(QFileInfo(workFile).canonicalPath(), QFileInfo(newWork).canonicalFilePath());
  const Sound after = readWav(workFile);
  EXPECT_EQ(after.samples, before.samples);

  // The next start uses the new folder, and shut-down writes the settings files there.
  win().Unload();
  EXPECT_TRUE(QFile::exists(newWork + "/2013_history.dat"));
  resetDefaultForms();
  EXPECT_EQ(win().strTempDrive, "D");
}

TEST_F(WorkDriveTest, OtherFoldersOfTheOldWorkFolderStayAndNothingMissingIsAsked) {
  const QString d = mapDrive('D');
  write(workFile("Mine/keep.txt"), "mine");  // no presets and no 2009_config.dat
  openDialog();
  set("d:");
  EXPECT_EQ(script().last().text, "New temp path has been created and is now active.");
  EXPECT_TRUE(QFileInfo(QDir(d).filePath("Quorvel_PRO")).isDir());
  EXPECT_FALSE(QFileInfo::exists(QDir(d).filePath("Quorvel_PRO/Effects")));
  EXPECT_EQ(read(workFile("Mine/keep.txt")), "mine");
  EXPECT_EQ(config("Path"), "D");
}

TEST_F(WorkDriveTest, DriveThatCannotTakeTheFolderChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(const QString& root)> prepare;
    QString message;
  };
  const QString cannot = "Drive E: cannot take the temp folder. The temp path has not been changed.";
  const Case cases[] = {
      {"a file where the folder would be", [&](const QString& r) { write(r + "/Quorvel_PRO", "file"); }, cannot},
      {"a file where the presets would go",
       [&](const QString& r) { write(r + "/Quorvel_PRO/Effects", "file"); },
       "Your presets could not be copied to drive E:. The temp path has not been changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString e = mapDrive('E');
    c.prepare(e);
    fillWork();
    openDialog();
    set("e:");
    EXPECT_EQ(script().last().text, c.message);
    EXPECT_EQ(script().last().icon, int(vbExclamation));
    EXPECT_TRUE(frmPath.get().Visible());  // the user may choose another drive
    expectNothingChanged();
    EXPECT_FALSE(QFileInfo::exists(e + "/Quorvel_PRO/Effects/Echo"));
    frmPath.get().Unload();
    QDir(e).removeRecursively();
  }
}

TEST_F(WorkDriveTest, DriveInsideTheWorkFolderIsRefused) {
  fillWork();
  const QString inner = workFile("Mine");
  QDir().mkpath(inner);
  qputenv("SUITE_DRIVE_E", inner.toLocal8Bit());
  openDialog();
  set("e:");
  EXPECT_EQ(script().last().text, "Drive E: cannot take the temp folder. The temp path has not been changed.");
  expectNothingChanged();
  EXPECT_FALSE(QFileInfo::exists(inner + "/Quorvel_PRO"));
}

TEST_F(WorkDriveTest, SameDriveKeepsTheFolderAndRemembersTheDrive) {
  fillWork();
  openDialog();
  set("c:");
  EXPECT_EQ(script().last().text, "The temp path is already on drive C:.");
  EXPECT_FALSE(frmPath.get().Loaded());
  EXPECT_EQ(read(workFile("Effects/Echo/Hall.ech")), "hall preset");
  EXPECT_TRUE(QFile::exists(workFile("decoded.wav")));
  EXPECT_EQ(config("Path"), "C");
}

TEST_F(WorkDriveTest, CancelChangesNothing) {
  const QString d = mapDrive('D');
  fillWork();
  frmPathForm& f = openDialog();
  f.Drive1.setDrive("d:");
  // Cancel in the confirmation box: the dialog stays open.
  script().answerMsgBox(vbCancel);
  f.Button1.Click();
  EXPECT_EQ(shownTexts(), QStringList{kConfirm});
  EXPECT_TRUE(f.Visible());
  // The Cancel button closes it.
  f.Button2.Click();
  EXPECT_FALSE(f.Loaded());
  expectNothingChanged();
  EXPECT_FALSE(QFileInfo::exists(QDir(d).filePath("Quorvel_PRO")));
}

}  // namespace
}  // namespace quorvel::test
