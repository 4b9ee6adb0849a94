// Opening users' files without blocking, and saves that leave the whole old or new file.
#include "platform/core/AtomicFile.h"
#include "platform/core/RegularFile.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace suite::test;
using platform::FileCheck;

namespace {

class FileSafetyTest : public SuiteTest {};

// Each path goes through the check, the opening and the capped read. A call that blocked would
// show as a hanging test, not as a failed expectation.
TEST_F(FileSafetyTest, OnlyRegularFilesOpenAndNothingBlocks) {
  const QString file = writeFile(tempPath("a.wav"), "RIFF");
  const QString link = tempPath("link.wav");
  ASSERT_TRUE(QFile::link(file, link));
  const QString fifo = tempPath("pipe.wav");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString socketPath = tempPath("s.wav");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Copying one byte less than the array holds leaves the last zero of addr in place as the
  // terminator.
  std::strncpy(addr.sun_path, QFile::encodeName(socketPath).constData(), sizeof(addr.sun_path) - 1);
  // Binding is what creates the socket's entry in the folder.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);

  // The last case uses a file as if it were a folder, which fails with ENOTDIR instead of ENOENT
  // and must count as missing too.
  const struct { QString path; FileCheck check; } cases[] = {
      {file, FileCheck::Regular},         {link, FileCheck::Regular},
      {fifo, FileCheck::NotRegular},      {socketPath, FileCheck::NotRegular},
      {"/dev/null", FileCheck::NotRegular}, {tempDir(), FileCheck::NotRegular},
      {tempPath("none.wav"), FileCheck::Missing}, {file + "/x", FileCheck::Missing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(platform::checkRegularFile(c.path), c.check);
    QFile f;
    EXPECT_EQ(platform::openRegularFile(f, c.path), c.check == FileCheck::Regular);
    if (c.check == FileCheck::Regular) EXPECT_EQ(f.readAll(), "RIFF");
  }
  ::close(sock);

  // Whole reads: capped, and nothing but a regular file is read.
  const QString zero = tempPath("zero.m3u");
  // Reading /dev/zero never reaches an end. The link also shows that the type of its target
  // decides, not the link.
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  // The file holds 4 bytes, so a cap of 4 still passes and a cap of 3 is the first that refuses
  // it.
  const struct { QString path; qint64 max; platform::ReadResult result; } reads[] = {
      {file, 4, platform::ReadResult::Ok},          {link, 4, platform::ReadResult::Ok},
      {file, 3, platform::ReadResult::TooLarge},    {fifo, 100, platform::ReadResult::NotRegular},
      {zero, 100, platform::ReadResult::NotRegular}, {tempDir(), 100, platform::ReadResult::NotRegular},
      {tempPath("none"), 100, platform::ReadResult::Missing},
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(r.path.toStdString());
    // A marker that shows whether a failed read touched the output.
    QByteArray out = "untouched";
    EXPECT_EQ(platform::readRegularFile(r.path, r.max, &out), r.result);
    EXPECT_EQ(out, r.result == platform::ReadResult::Ok ? "RIFF" : "untouched");
  }
}

TEST_F(FileSafetyTest, AtomicWriteReplacesWholeKeepsRightsAndFollowsLinks) {
  const QString target = writeFile(tempPath("out/take.wav"), "old");
  ::chmod(QFile::encodeName(target).constData(), 0640);
  EXPECT_TRUE(platform::writeFileAtomically(target, "new"));
  EXPECT_EQ(fileBytes(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
  // 0640 differs from the 0600 of an owner-only temporary, so rights not carried over to the new
  // file would show here.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  const QString link = tempPath("out/shortcut.wav");
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_TRUE(platform::writeFileAtomically(link, "through the link"));
  // Renaming over the link itself would have left a plain file here and the old content in the
  // target.
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(fileBytes(target), "through the link");

  // A writer that fails leaves the old file and no temporary.
  EXPECT_EQ(platform::writeAtomically(target, [](const QString&) { return -5; }, -1), -5);
  EXPECT_EQ(fileBytes(target), "through the link");
  // The callback would return 0, so the -1 can only be the failure value passed in, here for a
  // folder that does not exist.
  EXPECT_EQ(platform::writeAtomically(tempPath("gone/x/y.wav"), [](const QString&) { return 0; }, -1), -1);
  // Names of temporaries start with a dot, so one left behind would be listed only with the Hidden
  // filter.
  EXPECT_EQ(QDir(tempPath("out")).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList({"shortcut.wav", "take.wav"}));
}

TEST_F(FileSafetyTest, StartUpCleanUpRemovesOnlyNotedTemporariesOfEndedProcesses) {
  const QString notes = qEnvironmentVariable("SUITE_SETTINGS_DIR") + "/pending-saves";
  QDir().mkpath(notes);
  // A note is a small file named after the pid of its process, with the path of the temporary as
  // its content.
  auto note = [&](const QString& name, const QString& temp) { writeFile(notes + "/" + name, QFile::encodeName(temp)); };
  const QString stale = writeFile(tempPath("a/.song.wav.part-1x2y"), "half");
  const QString running = writeFile(tempPath("a/.other.wav.part-9"), "busy");
  const QString users = writeFile(tempPath("a/song.wav"), "the user's");
  const QString workFile = writeFile(tempPath("a/qv999999999-2.tmp.wav"), "a player held it");
  const QString othersWorkFile = writeFile(tempPath("a/qv12-1.tmp"), "not the noter's");
  // Linux never gives out a pid as high as 999999999, so no running process can own these notes.
  note("999999999-a", stale);                                   // its process is gone
  note(QString("%1-b").arg(::getpid()), running);               // still writing
  note("999999999-c", users);                                   // not a temporary's name: never removed
  // The digits after the letters equal the pid in the note's name, which allows the removal; the
  // next file carries 12 and has to stay.
  note("999999999-d", workFile);                                // named for its owner
  note("999999999-e", othersWorkFile);                          // named for another process
  note("999999999-f", "a/.song.wav.part-1x2y");                 // relative: never removed
  // A process that has ended but is not reaped yet.
  const pid_t zombie = ::fork();
  // _exit skips the exit handlers and destructors the child inherited, so it cannot disturb the
  // parent's test state.
  if (zombie == 0) ::_exit(0);
  siginfo_t info {};
  // WNOWAIT waits for the end of the child but leaves it unreaped, so its pid still exists during
  // the clean-up.
  ASSERT_EQ(::waitid(P_PID, id_t(zombie), &info, WEXITED | WNOWAIT), 0);
  const QString ended = writeFile(tempPath("a/.take.wav.part-z"), "half");
  note(QString("%1-g").arg(zombie), ended);
  // The three are the stale temporary, the work file named for its owner and the file of the
  // unreaped child.
  EXPECT_EQ(platform::removeStaleTemporaries(), 3);
  ::waitpid(zombie, nullptr, 0);
  EXPECT_FALSE(QFile::exists(ended));
  EXPECT_FALSE(QFile::exists(stale));
  EXPECT_FALSE(QFile::exists(workFile));
  EXPECT_EQ(fileBytes(running), "busy");
  EXPECT_EQ(fileBytes(users), "the user's");
  EXPECT_EQ(fileBytes(othersWorkFile), "not the noter's");
  // Notes of ended processes go even when the file they name is kept; only the note of this
  // running process remains.
  EXPECT_EQ(QDir(notes).entryList(QDir::Files), QStringList{QString("%1-b").arg(::getpid())});
}

// Scratch files are made for their owner only and noted while they live; what another running program noted is reported as in use.
TEST_F(FileSafetyTest, ScratchFilesAreMadeNewAndNotedWhileTheyLive) {
  const QString notes = qEnvironmentVariable("SUITE_SETTINGS_DIR") + "/pending-saves";
  // Collects the content of the notes, which are the noted paths, so the checks need not know how
  // the notes are named.
  auto noted = [&] {
    QStringList paths;
    for (const QString& n : QDir(notes).entryList(QDir::Files)) paths << QString::fromUtf8(fileBytes(notes + "/" + n));
    return paths;
  };
  QDir().mkpath(tempPath("s"));
  QString made;
  {
    platform::NotedTemporary scratch(tempPath("s/clip"), "wav");
    const int fd = scratch.create();
    ASSERT_GE(fd, 0);
    ::close(fd);
    made = scratch.path();
    EXPECT_TRUE(QFileInfo(made).fileName().startsWith(".clip.part-")) << made.toStdString();
    EXPECT_TRUE(made.endsWith(".wav"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Exactly one note, holding the path that create settled on.
    EXPECT_EQ(noted(), QStringList{made});
  }
  // The scope has ended without a call to moved(), so the destructor had to remove both the file
  // and its note.
  EXPECT_FALSE(QFile::exists(made));
  EXPECT_EQ(noted(), QStringList());

  QProcess other;
  // A real second process is needed, because a note counts as in use only while its pid is
  // running.
  other.start("sleep", {"60"});
  ASSERT_TRUE(other.waitForStarted());
  QDir().mkpath(notes);
  writeFile(notes + QString("/%1-x").arg(other.processId()), QFile::encodeName(tempPath("w/qv1-1.tmp")));
  // Noted by this process, so it must not appear in the result below. Neither of the two work
  // files is ever created; the notes alone decide.
  platform::NotedFile own(tempPath("w/qv2-1.tmp"));
  EXPECT_EQ(platform::filesInUseElsewhere(), QSet<QString>{tempPath("w/qv1-1.tmp")});
  other.kill();
  // Waits until the process has ended and been reaped, so that its pid no longer counts as running
  // in the last check.
  other.waitForFinished();
  EXPECT_EQ(platform::filesInUseElsewhere(), QSet<QString>());
}

}  // namespace
