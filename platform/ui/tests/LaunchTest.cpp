// Starting programs and opening addresses: argument vectors only, recorded in tests.
#include "platform/ui/testing/UiTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

using namespace platform::ui;

// Starts programs and opens addresses through the launch functions and checks the start log, which
// in recording mode takes an entry instead of running anything. SetUp points SUITE_PROGRAM_DIR at
// a temporary folder, so program lookup finds only the stubs a test makes there, and TearDown puts
// the old value back. A refused or failed start leaves no entry, which is why several tests count
// entries as well as checking the result. The last test turns recording off to start a real
// process.
class LaunchTest : public test::UiTest {
protected:
  QString programDir;
  QByteArray savedProgramDir;
  void SetUp() override {
    UiTest::SetUp();
    savedProgramDir = qgetenv("SUITE_PROGRAM_DIR");
    programDir = tempPath("bin/x").section('/', 0, -2);
    qputenv("SUITE_PROGRAM_DIR", programDir.toLocal8Bit());
  }
  void TearDown() override {
    qputenv("SUITE_PROGRAM_DIR", savedProgramDir);
    UiTest::TearDown();
  }
  // Writes a stub script into the program folder and returns its path. The file is closed before
  // its owner gets the right to execute it.
  QString makeProgram(const QString& name) {
    QString p = programDir + "/" + name;
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return p;
  }
};

TEST_F(LaunchTest, SuiteProgramStartIsRecordedWithItsArgumentVector) {
  QString exe = makeProgram("Tessomar");
  // The .exe ending is dropped in either letter case, since the file on disk has none.
  EXPECT_EQ(programExecutable("Tessomar.exe"), exe);
  EXPECT_EQ(programExecutable("Tessomar.EXE"), exe);
  // The arguments hold a space, a semicolon and a command substitution. Each must reach the log as
  // one unchanged element, which shows that no shell splits or expands them.
  StartResult r = StartProgram("Tessomar.exe", {"a b.wav", "; rm -rf x", "$(id)"});
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(StartLog::entries()[0].program, exe);
  EXPECT_EQ(StartLog::entries()[0].args, (QStringList{"a b.wav", "; rm -rf x", "$(id)"}));
}

TEST_F(LaunchTest, MissingProgramFailsQuietlyAndCallerIsTold) {
  StartResult r = StartProgram("Kalveth.exe");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  makeProgram("kalveth");
  // Only the ending is matched without regard to case: a file named kalveth does not answer for
  // Kalveth.exe.
  EXPECT_FALSE(StartProgram("Kalveth.exe").ok);  // case as given
  EXPECT_TRUE(StartLog::entries().empty());
}

TEST_F(LaunchTest, AddressesAreOpenedOnlyForSafeSchemes) {
  EXPECT_TRUE(OpenAddress("https://www.example.com/support?a=1&b=2").ok);
  EXPECT_FALSE(OpenAddress("javascript:alert(1)").ok);
  // A local path is refused when the file is not there. The notes file below is accepted once it
  // has been created.
  EXPECT_FALSE(OpenAddress(tempPath("no-such.pdf")).ok);
  QString doc = tempPath("notes.txt");
  QFile(doc).open(QIODevice::WriteOnly);
  EXPECT_TRUE(OpenAddress(doc).ok);
  ASSERT_EQ(StartLog::entries().size(), 2u);
  EXPECT_EQ(StartLog::entries()[0].address, "https://www.example.com/support?a=1&b=2");
  // A local path is recorded as a file URL.
  EXPECT_EQ(StartLog::entries()[1].address, QUrl::fromLocalFile(doc).toString());
}

// Links built from settings, lists, tags and replies open web pages only.
TEST_F(LaunchTest, LinksOpenOnlyWebAddresses) {
  QString script = tempPath("run.sh");
  QFile(script).open(QIODevice::WriteOnly);
  for (const QString& bad : {QUrl::fromLocalFile(script).toString(), script, QString("FILE://") + script,
                             QString("javascript:alert(1)"), QString("pages/join.html"), QString("run.sh"),
                             QString("mailto:someone@example.com"), QString("http://"), QString("https:///path"),
                             QString("ftp://example.com/x"), QString("data:text/html,<b>x</b>"), QString()}) {
    EXPECT_FALSE(isWebAddress(bad)) << bad.toStdString();
    // The check and the opener are tested with the same list, so they cannot drift apart
    // unnoticed.
    EXPECT_FALSE(OpenWebAddress(bad).ok) << bad.toStdString();
  }
  EXPECT_TRUE(StartLog::entries().empty());
  // Surrounding spaces are trimmed before opening, as the logged address shows.
  EXPECT_TRUE(OpenWebAddress(" https://www.example.com/join?a=1 ").ok);
  EXPECT_TRUE(OpenWebAddress("HTTP://Example.com/").ok);
  ASSERT_EQ(StartLog::entries().size(), 2u);
  EXPECT_EQ(StartLog::entries()[0].address, "https://www.example.com/join?a=1");
}

TEST_F(LaunchTest, DesktopToolsTakeTheFirstInstalledCandidate) {
  QString tool = makeProgram("monitor-tool");
  // In each candidate the first element is the program and the rest are its arguments. The first
  // one is not installed, so the second is started with only "--tab" as argument.
  setDesktopToolCandidates(DesktopTool::SystemMonitor, {{"no-such-monitor-here"}, {tool, "--tab"}});
  ASSERT_TRUE(StartDesktopTool(DesktopTool::SystemMonitor).ok);
  EXPECT_EQ(StartLog::entries().at(0).args, QStringList{"--tab"});
  setDesktopToolCandidates(DesktopTool::SoundSettings, {{"no-such-mixer-here"}});
  EXPECT_FALSE(StartDesktopTool(DesktopTool::SoundSettings).ok);
}

TEST_F(LaunchTest, RealStartPassesArgumentsVerbatim) {
  StartLog::setRecording(false);
  // The file name looks like two shell commands. Passed on unchanged it makes one oddly named
  // file, whereas a shell would make "x" and "injected".
  QString target = tempPath("x; touch injected");
  ASSERT_TRUE(StartExecutable("touch", {target}).ok);
  // The start does not wait for touch to finish, so the file is polled for every 20 ms, for up to
  // 20 seconds.
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(target) && t.elapsed() < 20000) QThread::msleep(20);
  EXPECT_TRUE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("injected")));
  // Recording is a static setting, so it is switched back on for the tests that follow.
  StartLog::setRecording(true);
}
