/*
 * Checks how the editor picks its work drive, makes the Quorvel_PRO folder there, cleans it at
 * start and exit, and looks files up by name. Drive letters are mapped to local directories, so a
 * path such as C:\Quorvel_PRO can be checked through the native directory behind it. The drive
 * comes from the stored Path setting or else from the program folder, and the other functions take
 * that letter. One test needs a second process, because the cleaning must spare files that a
 * living editor still holds.
 */
#include "editor/main/WorkFolder.h"

#include "MainTestFixture.h"
#include "platform/core/VbError.h"
#include "shared/MRegistry.h"
#include "components/editor/AudioEditor2.h"
#include "testsupport/ChildJob.h"
#include "testsupport/Signals.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace quorvel;

class WorkFolderTest : public MainTest {};

TEST_F(WorkFolderTest, PathSettingNamesADriveOrNothing) {
  // Blanks around the letter and a colon or backslash after it are dropped, and the letter's case
  // is kept. Two letters, a path, a digit or an accented letter name no drive and give an empty
  // string.
  const struct {
    const char* stored;
    const char* drive;
  } cases[] = {{"", ""}, {"D", "D"}, {"d", "d"}, {" E ", "E"}, {"D:", "D"}, {"D:\\", "D"},
               {"DE", ""}, {"/tmp", ""}, {"..", ""}, {"1", ""}, {"é", ""}};
  for (const auto& c : cases) EXPECT_EQ(driveFromPathSetting(QString::fromUtf8(c.stored)), c.drive) << c.stored;
}

TEST_F(WorkFolderTest, WorkDriveComesFromPathElseTheProgramFoldersDrive) {
  QString p = mapDrive('P');
  QDir().mkpath(p + "/prog");
  // No Path is stored yet, so the drive has to be found from the program folder, which lies inside
  // the directory mapped as P.
  qputenv("SUITE_PROGRAM_DIR", (p + "/prog").toLocal8Bit());
  EXPECT_EQ(readWorkDrive(), "P");

  mapDrive('D');
  MRegistry::SaveRegString("Nolvaric\\Quorvel_PRO", "Config", "Path", "D");
  EXPECT_EQ(readWorkDrive(), "D");
  EXPECT_EQ(workFolderPath("D"), "D:\\Quorvel_PRO");
  EXPECT_EQ(editorTempDirectory("D"), "D:\\Quorvel_PRO\\");

  // An unusable setting counts as none, so the answer returns to P although D is still mapped.
  MRegistry::SaveRegString("Nolvaric\\Quorvel_PRO", "Config", "Path", "not a drive");
  EXPECT_EQ(readWorkDrive(), "P");
}

TEST_F(WorkFolderTest, WorkFolderIsMadeInTheMappedDirectory) {
  QString d = mapDrive('D');
  EXPECT_TRUE(createWorkFolder("D"));
  EXPECT_TRUE(createWorkFolder("D")) << "an existing folder is no failure";
  EXPECT_TRUE(QFileInfo(d + "/Quorvel_PRO").isDir());
  EXPECT_EQ(workFileNative("D", "2013_history.dat"), d + "/Quorvel_PRO/2013_history.dat");
}

TEST_F(WorkFolderTest, StartRemovesStaleTmpOnlyAndExitRemovesWavAndTmpOnly) {
  createWorkFolder("C");
  QString w = driveC() + "/Quorvel_PRO";
  // The upper-case names show that the extension is matched in either case; e.wave and x.tmp.keep
  // show that it must be the whole ending.
  for (const char* n : {"a.tmp", "B.TMP", "c.wav", "D.WAV", "2013_history.dat", "2013_config2.dat", "e.wave",
                        "x.tmp.keep"})
    write(w + "/" + n, "x");
  write(w + "/Effects/Chorus/Default", " 50 \r\n");
  write(w + "/Effects/old.tmp", "x");
  // A directory with a matching name must survive both cleanings.
  QDir().mkpath(w + "/folder.wav");

  // Only a.tmp and B.TMP are gone; the two wav files wait for the cleaning at exit.
  deleteStaleTemp("C");
  EXPECT_EQ(names(w), QStringList({"2013_config2.dat", "2013_history.dat", "D.WAV", "Effects", "c.wav",
                                    "e.wave", "folder.wav", "x.tmp.keep"}));
  cleanWorkFolderAtExit("C");
  EXPECT_EQ(names(w), QStringList({"2013_config2.dat", "2013_history.dat", "Effects", "e.wave", "folder.wav",
                                    "x.tmp.keep"}));
  EXPECT_EQ(names(w + "/Effects"), QStringList({"Chorus", "old.tmp"})) << "sub-folders are not touched";
}

// An editor in the folder args[0] with its work file (P) and another's taken by a player (P.wav).
const suite::test::ChildJob workingEditor("working-editor", [](const QStringList& args) {
  // The document lies one level above the work folder, so it never shows up in the folder listings
  // of the parent test.
  const QString doc = args.value(0) + "/../doc.wav";
  if (!suite::test::writeWav(doc, suite::test::stereoTones(440, 1000, 0.5, 44100))) return 1;
  AudioEditor2 a, b;
  for (AudioEditor2* ed : {&a, &b}) {
    ed->setTempDirectory(args.value(0));
    if (ed->Open(doc) != 0 || ed->TempDirectory().isEmpty()) return 1;
  }
  if (!QFile::rename(b.TempDirectory(), b.TempDirectory() + ".wav")) return 1;
  // Both editors are still in scope here, so their work files are in use while the parent does its
  // checks.
  suite::test::reachPoint("working");
  return 0;
});

TEST_F(WorkFolderTest, ARunningEditorsWorkFilesStayUntilItIsGone) {
  createWorkFolder("C");
  const QString w = driveC() + "/Quorvel_PRO";
  QStringList whileRunning;
  EXPECT_TRUE(suite::test::killJobAt("working-editor", {w}, "working", true, [&] {
    deleteStaleTemp("C");  // another editor starts, and another closes
    cleanWorkFolderAtExit("C");
    whileRunning = names(w);
  }));
  // An ASSERT, because the next line indexes both entries.
  ASSERT_EQ(whileRunning.size(), 2) << whileRunning.join(", ").toStdString();
  EXPECT_TRUE(whileRunning[0].endsWith(".tmp") && whileRunning[1].endsWith(".tmp.wav"));
  // With its owner gone, the .tmp.wav file goes at start too, unlike the plain c.wav in the test
  // above.
  deleteStaleTemp("C");
  EXPECT_EQ(names(w), QStringList());
}

TEST_F(WorkFolderTest, ExitCleanUpMakesAMissingFolderAndLeavesTheDriveRootAlone) {
  write(driveC() + "/00.bmp", "bmp");
  cleanWorkFolderAtExit("C");
  EXPECT_TRUE(QFileInfo(driveC() + "/Quorvel_PRO").isDir());
  EXPECT_TRUE(QFileInfo::exists(driveC() + "/00.bmp"));
}

TEST_F(WorkFolderTest, FileExistsFindsPlainFilesOnly) {
  QString w = driveC() + "/Quorvel_PRO";
  write(w + "/2013_history.dat", "");
  write(w + "/.hidden", "");
  write(w + "/song.wav", "");
  QDir().mkpath(w + "/Effects");
  // Drive paths and native paths are both accepted, and a wildcard is enough if one file matches.
  // Folders, hidden files and names differing in case are not found, and a path leading through a
  // plain file is simply false, not an error.
  const struct {
    QString name;
    bool found;
  } cases[] = {
      {"", false},
      {"C:\\Quorvel_PRO\\2013_history.dat", true},
      {w + "/2013_history.dat", true},
      {"C:\\Quorvel_PRO\\2013_HISTORY.DAT", false},
      {"C:\\Quorvel_PRO\\", false},
      {w + "/", false},
      {"C:\\Quorvel_PRO\\Effects", false},
      {"C:\\Quorvel_PRO\\.hidden", false},
      {"C:\\Quorvel_PRO\\missing.dat", false},
      {"C:\\No_Folder\\x.dat", false},
      {"C:\\Quorvel_PRO\\*.wav", true},
      {"C:\\Quorvel_PRO\\*.mp3", false},
      {"C:\\Quorvel_PRO\\song.wav\\inner", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.name), c.found) << c.name.toStdString();
}

// A search that cannot be carried out must throw, so that callers do not take it for a missing
// file: here a NUL in the name, a folder name of 300 characters, and a folder without read
// permission.
TEST_F(WorkFolderTest, FileExistsPassesAFailedSearchToTheCaller) {
  EXPECT_THROW(FileExists(QString("C:\\a") + QChar(0) + "b"), platform::VbError);
  EXPECT_THROW(FileExists("C:\\" + QString(300, 'n') + "\\f.dat"), platform::VbError);
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  QString locked = driveC() + "/locked";
  write(locked + "/f.dat", "");
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  EXPECT_THROW(FileExists(locked + "/f.dat"), platform::VbError);
  // Gives the owner full access again, so that the folder can be listed and removed afterwards.
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(WorkFolderTest, AnUnusableWorkDriveLetsStartAndExitCarryOn) {
  write(tempDir() + "/plainfile", "x");
  // Drive E leads to a plain file, so no folder can be made below it. The two cleaning calls have
  // no EXPECT: an exception from either would fail the test.
  qputenv("SUITE_DRIVE_E", (tempDir() + "/plainfile").toLocal8Bit());
  EXPECT_FALSE(createWorkFolder("E"));
  deleteStaleTemp("E");
  cleanWorkFolderAtExit("E");
  EXPECT_FALSE(FileExists("E:\\Quorvel_PRO\\2013_history.dat"));
}
