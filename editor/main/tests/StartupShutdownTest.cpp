// The main window's start-up and shut-down, on the real window: the order of the steps, the work
// folder, the stored options, the two settings files and the presets copy.
#include "WindowFixture.h"

#include <algorithm>
#include <set>

#include "editor/main/OpenRoad.h"
#include "editor/main/frmPath.h"

namespace quorvel::test {
namespace {

// The first win() call runs the start-up, so settings files, stored options and drives must be in
// place before it. Later calls return the same window until resetDefaultForms is called.
class StartupTest : public WindowTest {};

TEST_F(StartupTest, StepsRunInOrderWithTheLoadStepInsideInitialise) {
  frmMainForm& w = win();
  // The full list has 21 entries, since 15 and 16 share one. Without a recording device the last
  // two steps do not run, so only the first 19 are expected.
  EXPECT_EQ(w.startupTrace,
            QStringList({"1 resets", "2 RegisterComponents", "3 InitPlayers", "4 List1 emptied", "5 work drive",
                         "6 work folder", "7 TempDirectory", "8 SetToolTips", "9 accent", "10 recent files",
                         "11 view settings", "12 extra info", "13 AudioRecord", "14 stale tmp", "15-16 displays",
                         "17 player options", "18 theme", "19 toolbars", "20 tag alert", "22 input devices",
                         "23 StartupOption"})
                .mid(0, w.AudioRecord_ && w.AudioRecord_->DeviceCount() > 0 ? 21 : 19));
  EXPECT_EQ(w.Caption(), "Quorvel PRO v2018.1");
  EXPECT_EQ(w.strTempDrive, "C");
  EXPECT_TRUE(QFileInfo(work()).isDir());
  EXPECT_EQ(w.List1.ListCount(), 0);
  EXPECT_FALSE(w.Picture4.Visible());
  EXPECT_EQ(w.AudioEditor1.Colors().Accent(), 65280u);
  EXPECT_TRUE(w.editor().FileInfo().SaveExtraInfoEnabled());
  // No component registration is started: our components are linked in.
  EXPECT_TRUE(StartLog::entries().empty());
  EXPECT_TRUE(script().shown().empty());
}

TEST_F(StartupTest, WorkDriveComesFromPathElseFromTheProgramFolder) {
  // The drive is mapped and Path stored before win(), because start-up settles the work drive in
  // step 5 and makes the folder in step 6.
  const QString d = mapDrive('D');
  setConfig("Path", "D");
  frmMainForm& w = win();
  EXPECT_EQ(w.strTempDrive, "D");
  EXPECT_TRUE(QFileInfo(QDir(d).filePath("Quorvel_PRO")).isDir());
  // The editor's work file lives in that folder.
  w.editor().New(44100, 2);
  // absolutePath drops the last component, so this compares the folder that contains the editor's
  // temp directory with the work folder.
  EXPECT_EQ(QFileInfo(w.editor().TempDirectory()).absolutePath(), QFileInfo(QDir(d).filePath("Quorvel_PRO")).absoluteFilePath());
}

// The match on the ending ignores case, so OLD2.TMP goes too. Wave files survive the start and are
// removed only at shut-down.
TEST_F(StartupTest, StaleTempFilesGoAtStartWavFilesStay) {
  write(workFile("old.tmp"), "x");
  write(workFile("OLD2.TMP"), "x");
  write(workFile("keep.wav"), "x");
  win();
  EXPECT_FALSE(QFile::exists(workFile("old.tmp")));
  EXPECT_FALSE(QFile::exists(workFile("OLD2.TMP")));
  EXPECT_TRUE(QFile::exists(workFile("keep.wav")));
}

TEST_F(StartupTest, StoredOptionsAsTheyAreRead) {
  // The first three fields are stored before the start; the rest is what the window and the stored
  // options must show afterwards.
  struct Case {
    QString theme, toolbars, alert;
    QString wantTheme;
    bool yesDisabled, noChecked, onChecked, offChecked, alertOn;
    QString storedToolbars;
  };
  // Themes match in any case and fall back to Sky, so "sky" and "Plaid" both end as Sky. The other
  // two options are matched exactly for their menu marks: "yes" and "off" mark neither entry,
  // though "off" still turns the alert off. An empty value acts as Yes or On.
  const Case cases[] = {
      {"sky", "", "", "Sky", true, false, true, false, true, ""},
      {"Harley", "No", "Off", "Harley", false, true, false, true, false, "No"},
      {"Plaid", "yes", "off", "Sky", false, false, false, false, false, "yes"},
      {"", "Yes", "On", "Sky", true, false, true, false, true, "Yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.theme + "/" + c.toolbars + "/" + c.alert).toStdString());
    setConfig("Theme", c.theme);
    setConfig("ShowToolbars", c.toolbars);
    setConfig("IDAlert", c.alert);
    frmMainForm& w = win();
    EXPECT_EQ(w.my_theme, c.wantTheme);
    EXPECT_EQ(config("Theme"), c.wantTheme);
    // The Yes entry shows that it is in force by being disabled, not checked, hence the negation.
    EXPECT_EQ(!w.mnuYesToolbar.Enabled(), c.yesDisabled);
    EXPECT_EQ(w.mnuNotollbar.Checked(), c.noChecked);
    EXPECT_EQ(w.mnuIDON.Checked(), c.onChecked);
    EXPECT_EQ(w.mnuIDOff.Checked(), c.offChecked);
    EXPECT_EQ(w.bIDAlert, c.alertOn);
    // Unlike the theme, which is written back in its proper spelling, the toolbar option stays as
    // it was stored, even when empty.
    EXPECT_EQ(config("ShowToolbars"), c.storedToolbars);
    // Both calls are needed before the next case, so that win() builds a new window and reads the
    // changed options.
    w.Unload();
    resetDefaultForms();
  }
}

// Shut-down removes .wav and .tmp files lying directly in the work folder. Other endings stay, and
// so does the preset in a subfolder.
TEST_F(StartupTest, ExitWritesBothFilesAndDeletesOnlyScratchFiles) {
  frmMainForm& w = win();
  write(workFile("decoded.wav"), "x");
  write(workFile("scratch.tmp"), "x");
  write(workFile("Effects/1/preset.txt"), "p");
  write(workFile("notes.txt"), "n");
  EXPECT_TRUE(w.mnuExit.choose());
  EXPECT_TRUE(w.ended());
  EXPECT_FALSE(w.Loaded());
  // The history is written even when there is nothing to remember, as three empty lines.
  EXPECT_EQ(read(workFile("2013_history.dat")), QByteArray("\r\n\r\n\r\n"));
  EXPECT_EQ(read(workFile("2013_config2.dat")), QByteArray(" 0 \r\nTrue\r\nTrue\r\n 3 \r\n 3 \r\n"));
  EXPECT_FALSE(QFile::exists(workFile("decoded.wav")));
  EXPECT_FALSE(QFile::exists(workFile("scratch.tmp")));
  EXPECT_TRUE(QFile::exists(workFile("Effects/1/preset.txt")));
  EXPECT_TRUE(QFile::exists(workFile("notes.txt")));
  const QStringList left = QDir(work()).entryList(QDir::Files);
  // Comparing the whole listing also catches a temporary file left behind by writing the two
  // settings files.
  EXPECT_EQ(left, QStringList({"2013_config2.dat", "2013_history.dat", "notes.txt"}));
}

// Closing from the window's control menu must do the same work as the Exit entry: end the program,
// delete scratch files and write the history.
TEST_F(StartupTest, ClosingTheWindowRunsTheSameShutDown) {
  frmMainForm& w = win();
  w.Show();
  write(workFile("left.wav"), "x");
  EXPECT_TRUE(w.closeRequested(vbFormControlMenu));
  EXPECT_TRUE(w.ended());
  EXPECT_FALSE(QFile::exists(workFile("left.wav")));
  EXPECT_EQ(read(workFile("2013_history.dat")), QByteArray("\r\n\r\n\r\n"));
}

TEST_F(StartupTest, SettingsFilesAreReadBackAtTheNextStart) {
  // The third line ends in a bare CR, which still counts as a line end, and the fourth line has no
  // entry to go to.
  write(workFile("2013_history.dat"), "C:\\music\\a.wav\r\n\r\nD:\\b.mp3\r\nextra line\r\n");
  write(workFile("2013_config2.dat"), " 1 \r\nFalse\r\nTrue\r\n 2 \r\n 1 \r\n");
  frmMainForm& w = win();
  EXPECT_EQ(w.mnuRecent1.Caption(), "C:\\music\\a.wav");
  EXPECT_EQ(w.mnuRecent2.Caption(), "");
  EXPECT_EQ(w.mnuRecent3.Caption(), "D:\\b.mp3");
  // View mode 1 checks the spectral entry and clears the wave form entry, so the menu and the
  // control agree.
  EXPECT_EQ(w.AudioEditor1.ViewMode(), 1);
  EXPECT_TRUE(w.mnuSpectral.Checked());
  EXPECT_FALSE(w.mnuWaveForm.Checked());
  EXPECT_FALSE(w.AudioEditor1.HorizontalScale().Enabled());
  EXPECT_TRUE(w.AudioEditor1.VerticalScale().Enabled());
  EXPECT_EQ(w.AudioEditor1.HorizontalScale().ScaleType(), 2);
  EXPECT_EQ(w.AudioEditor1.VerticalScale().ScaleType(), 1);
  w.mnuExit.choose();
  // Saving writes just the three entries with CR LF, so the extra line is gone and the bare CR has
  // become a full line end.
  EXPECT_EQ(read(workFile("2013_history.dat")), QByteArray("C:\\music\\a.wav\r\n\r\nD:\\b.mp3\r\n"));
  EXPECT_EQ(read(workFile("2013_config2.dat")), QByteArray(" 1 \r\nFalse\r\nTrue\r\n 2 \r\n 1 \r\n"));
}

TEST_F(StartupTest, ShortOrMissingSettingsFiles) {
  // One history line fills only the first entry; a config with only its first line sets the view
  // mode and leaves the scales as the control has them.
  write(workFile("2013_history.dat"), "C:\\only.wav");
  write(workFile("2013_config2.dat"), "0");
  frmMainForm& w = win();
  EXPECT_EQ(w.mnuRecent1.Caption(), "C:\\only.wav");
  EXPECT_EQ(w.mnuRecent2.Caption(), "");
  EXPECT_TRUE(w.mnuWaveForm.Checked());
  EXPECT_FALSE(w.mnuSpectral.Checked());
  w.Unload();
  resetDefaultForms();

  // Missing: both scales shown, both types 3, neither view entry checked.
  QFile::remove(workFile("2013_config2.dat"));
  frmMainForm& again = win();
  EXPECT_FALSE(again.mnuWaveForm.Checked());
  EXPECT_FALSE(again.mnuSpectral.Checked());
  EXPECT_EQ(again.AudioEditor1.HorizontalScale().ScaleType(), 3);
  EXPECT_EQ(again.AudioEditor1.VerticalScale().ScaleType(), 3);
  EXPECT_TRUE(again.AudioEditor1.HorizontalScale().Enabled());
}

// Copying replaces presets with shipped names, adds new ones and leaves files that only the user
// has.
TEST_F(StartupTest, PresetsAreCopiedOnceFiveSecondsAfterStart) {
  const QString program = tempPath("program");
  write(program + "/Effects/1/shared.txt", "shipped");
  write(program + "/Effects/EQ/flat.txt", "flat");
  // Set before win(), so that the shipped presets are taken from the test's own program folder.
  qputenv("SUITE_PROGRAM_DIR", program.toUtf8());
  write(workFile("Effects/1/shared.txt"), "old");
  write(workFile("Effects/1/mine.txt"), "user");
  win();
  // One millisecond short of five seconds nothing may be copied yet; the next advance by 1 reaches
  // 5000 and fires the timer.
  TestClock::advance(4999);
  EXPECT_EQ(read(workFile("Effects/1/shared.txt")), "old");
  TestClock::advance(1);
  EXPECT_EQ(read(workFile("Effects/1/shared.txt")), "shipped");
  EXPECT_EQ(read(workFile("Effects/EQ/flat.txt")), "flat");
  EXPECT_EQ(read(workFile("Effects/1/mine.txt")), "user");
  // The timer turns itself off after its first run. The advance by 10000 below would cover two
  // more periods, yet the changed file stays.
  EXPECT_FALSE(win().Timer4.Enabled());
  // Once per start.
  write(workFile("Effects/1/shared.txt"), "changed");
  TestClock::advance(10000);
  EXPECT_EQ(read(workFile("Effects/1/shared.txt")), "changed");
}

TEST_F(StartupTest, MissingShippedPresetsAndUnwritableWorkFolderAreSilent) {
  qputenv("SUITE_PROGRAM_DIR", tempPath("empty-program").toUtf8());
  // Drive E's folder is a plain file: the work folder cannot be made.
  const QString e = mapDrive('E');
  // The folder behind the drive has to go first, because a file cannot be written where a
  // directory stands.
  QDir(e).removeRecursively();
  write(e, "not a folder");
  setConfig("Path", "E");
  frmMainForm& w = win();
  // Lets the preset copy come due with no shipped presets to read and no work folder to write to.
  TestClock::advance(5000);
  EXPECT_TRUE(w.Loaded());
  EXPECT_TRUE(w.mnuExit.choose());
  EXPECT_TRUE(w.ended());
  // Neither the failed start steps nor the failed writes at exit may open a message box.
  EXPECT_TRUE(script().shown().empty());
}

// Initialisation stops at the player step, so the trace ends at entry 3 and the window counts as
// ended as soon as win() returns.
TEST_F(StartupTest, FailedPlayerStartShowsTheMessageAndEndsWithoutShutDown) {
  audio::forceOpenFailure(true);
  // The answer is queued beforehand, because the message box opens while win() is still running.
  script().answerMsgBox(vbOK);
  frmMainForm& w = win();
  EXPECT_TRUE(w.ended());
  EXPECT_EQ(w.startupTrace, QStringList({"1 resets", "2 RegisterComponents", "3 InitPlayers"}));
  ASSERT_EQ(script().shown().size(), 1u);
  EXPECT_TRUE(script().last().text.startsWith("Initialization error "));
  EXPECT_TRUE(script().last().text.contains("\r\nPlease do us both a favor"));
  EXPECT_EQ(script().last().icon, 0);
  // One start request is logged, and it is for an address, not for a program.
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(StartLog::entries()[0].kind, StartLog::Entry::Address);
  w.Unload();
  // The steps that read the settings were never reached, so saving on Unload could replace an
  // earlier history with empty entries.
  EXPECT_FALSE(QFile::exists(workFile("2013_history.dat")));
}

TEST_F(StartupTest, SetTempPathOpensTheWorkDriveWindow) {
  win().mnuSetDrive.choose();
  // Stops the test if no window was opened, before the arrow operator is used on it.
  ASSERT_TRUE(frmPath.exists());
  EXPECT_TRUE(frmPath->Visible());
  EXPECT_EQ(frmPath->Label2.Caption(), "C:\\Quorvel_PRO");
}

}  // namespace
}  // namespace quorvel::test

namespace quorvel::test {
namespace {

TEST_F(StartupTest, InputDevicesComeFromTheSoundServersCaptureSources) {
  // Listed before the window starts, so that it can be compared with a second listing taken
  // afterwards.
  const std::vector<audio::DeviceInfo> before = audio::listInputDevices();
  frmMainForm& w = win();
  ASSERT_TRUE(w.AudioRecord_);
  if (before.empty()) {
    // No server (or no source): steps 22 and 23 are skipped and the list stays empty.
    EXPECT_EQ(w.AudioRecord_->DeviceCount(), 0);
    EXPECT_EQ(w.cmbDevInput.ListCount(), 0);
    EXPECT_FALSE(w.startupTrace.contains("22 input devices"));
    return;
  }
  // The server's default source is the record object's current device, and the selected entry.
  const int current = w.AudioRecord_->Device();
  // The row number and the device number are the same, which the ItemData check below confirms for
  // the whole list.
  EXPECT_EQ(w.cmbDevInput.ListIndex(), current);
  // Tests running beside this one add and remove sinks of their own on the shared server, so
  // the window is held to what its record object listed, and to the sources that stayed.
  const std::vector<audio::DeviceInfo> after = audio::listInputDevices();
  std::set<QString> listed;
  // setDevice changes the object's current device, so the current one had to be read before this
  // loop.
  for (int i = 0; i < w.AudioRecord_->DeviceCount(); ++i) {
    w.AudioRecord_->setDevice(i);
    listed.insert(w.AudioRecord_->DeviceServerName());
  }
  std::set<QString> shown;
  for (int i = 0; i < w.cmbDevInput.ListCount(); ++i) {
    shown.insert(w.cmbDevInput.List(i));
    EXPECT_EQ(w.cmbDevInput.ItemData(i), i);
  }
  // Only sources found in both listings are checked, so one that appeared or vanished while the
  // window started cannot fail the test.
  for (const audio::DeviceInfo& d : before)
    if (std::any_of(after.begin(), after.end(), [&](const audio::DeviceInfo& a) { return a.name == d.name; })) {
      // The record object is searched by server name, the combo box by the description that the
      // user sees.
      EXPECT_TRUE(listed.count(d.name)) << d.name.toStdString();
      // Two sources described alike are shown with their server names added.
      EXPECT_TRUE(shown.count(d.description) || shown.count(d.description + " (" + d.name + ")"))
          << d.description.toStdString();
    }
}

}  // namespace
}  // namespace quorvel::test
