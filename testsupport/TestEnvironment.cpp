/*
 * Gives a test its own directory tree and publishes it through SUITE_ environment variables, which
 * TearDown clears before the tree is deleted. The fixture's path helpers resolve against that
 * tree, so they need SetUp to have run. The free functions don't depend on the fixture: they
 * handle files, run commands, pump Qt events and make folders read-only.
 */
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <unistd.h>

namespace suite::test {

void SuiteTest::SetUp() {
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  QDir root(dir_->path());
  for (const char* sub : {"settings", "C", "scratch", "tmp"}) root.mkpath(sub);
  qputenv("SUITE_SETTINGS_DIR", root.filePath("settings").toLocal8Bit());
  qputenv("SUITE_DRIVE_C", root.filePath("C").toLocal8Bit());
  qputenv("SUITE_SCRATCH_DIR", root.filePath("scratch").toLocal8Bit());
}

void SuiteTest::TearDown() {
  // Goes through the whole alphabet because mapDrive() can add letters besides C, and a leftover
  // would carry into the next test in this process.
  for (QChar l = 'A'; l <= 'Z'; l = QChar(l.unicode() + 1))
    qunsetenv(QStringLiteral("SUITE_DRIVE_%1").arg(l).toLatin1());
  qunsetenv("SUITE_SETTINGS_DIR");
  qunsetenv("SUITE_SCRATCH_DIR");
  dir_.reset();
}

QString SuiteTest::tempDir() const { return QDir(dir_->path()).filePath("tmp"); }

QString SuiteTest::tempPath(const QString& relative) const {
  QString p = QDir(tempDir()).filePath(relative);
  QDir().mkpath(QFileInfo(p).absolutePath());
  return p;
}

QString SuiteTest::driveC() const { return QDir(dir_->path()).filePath("C"); }

QString SuiteTest::mapDrive(QChar letter) {
  QString d = QDir(dir_->path()).filePath(QStringLiteral("drive_%1").arg(letter));
  QDir().mkpath(d);
  // The variable takes the upper-case letter while the folder keeps the case given: 'd' sets
  // SUITE_DRIVE_D to the folder drive_d.
  qputenv(QStringLiteral("SUITE_DRIVE_%1").arg(letter.toUpper()).toLatin1(), d.toLocal8Bit());
  return d;
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return path;
}

// argv must hold at least the program name. The result is -1 when the command cannot start or
// crashes, and stderr is mixed into the output.
int runTool(const QStringList& argv, QString* out) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(argv.first(), argv.mid(1));
  if (!p.waitForStarted(10000)) return -1;
  p.waitForFinished(600000);
  if (out) *out = QString::fromLocal8Bit(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool processEventsUntil(const std::function<bool()>& done, int ms, const std::function<void()>& each) {
  const QDeadlineTimer deadline(ms);
  // done() is tested before the deadline, so a condition that already holds succeeds even with ms
  // = 0.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Sleeps until an event comes, at most a few ms (the timer wakes it).
    QTimer::singleShot(5, QCoreApplication::instance(), [] {});
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (each) each();
  }
  return true;
}

bool haveTool(const QString& name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

QString unwritableFolder(const QString& folder) {
  if (::geteuid() == 0) return QStringLiteral("/proc");
  QDir().mkpath(folder);
  // Without the write bit the owner can still list and enter the folder but cannot create entries
  // in it.
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  return folder;
}

void restoreWritable(const QString& folder) {
  if (QFileInfo(folder).isDir() && folder != "/proc")
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace suite::test
