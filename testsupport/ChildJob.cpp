/*
 * Runs named jobs in a second process of the same executable, so that one can be killed midway.
 * ChildJob objects put their functions in a table; the parent side starts the executable again
 * with the job's name, arguments and stopping point in environment variables, and the child looks
 * the name up in its own table. The job prints the points it reaches to standard output, where
 * killJobAt reads them.
 */
#include "testsupport/ChildJob.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <unistd.h>

namespace suite::test {

namespace {

// Made on first use, so static ChildJob objects in other source files can register whatever the
// order of static initialization.
std::map<QString, std::function<int(const QStringList&)>>& jobs() {
  static std::map<QString, std::function<int(const QStringList&)>> j;
  return j;
}

// Joins the arguments into one variable, so an argument must not contain it. A list of one empty
// string arrives as an empty list.
const char kSeparator = '\x1f';

QProcess* startJob(QProcess& p, const QString& name, const QStringList& args, const QString& point, bool pause,
                   const QString& libraryPath = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!libraryPath.isEmpty()) env.insert("LD_LIBRARY_PATH", libraryPath);
  env.insert("SUITE_CHILD_JOB", name);
  env.insert("SUITE_CHILD_ARGS", args.join(QChar(kSeparator)));
  env.insert("SUITE_CHILD_STOP", point);
  env.insert("SUITE_CHILD_PAUSE", pause ? "1" : "0");
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QCoreApplication::applicationFilePath(), {});
  return p.waitForStarted(30000) ? &p : nullptr;
}

}  // namespace

ChildJob::ChildJob(const char* name, std::function<int(const QStringList&)> run) {
  jobs()[QString::fromLatin1(name)] = std::move(run);
}

void reachPoint(const char* point) {
  if (qEnvironmentVariableIsEmpty("SUITE_CHILD_JOB")) return;
  std::printf("AT %s\n", point);
  // Standard output is a pipe here and fully buffered: without the flush the parent would not see
  // the line while the child waits.
  std::fflush(stdout);
  if (qEnvironmentVariable("SUITE_CHILD_STOP") == QLatin1String(point) && qEnvironmentVariable("SUITE_CHILD_PAUSE") == "1")
    for (;;) ::pause();  // the parent kills us here
}

bool killJobAt(const QString& name, const QStringList& args, const QString& point, bool pause,
               const std::function<void()>& whilePaused) {
  QProcess p;
  if (!startJob(p, name, args, point, pause)) return false;
  const QByteArray wanted = "AT " + point.toUtf8() + "\n";
  QByteArray seen;
  bool reached = false;
  // Output is gathered because a line may come in pieces. The newline in the wanted text keeps the
  // point "save" from matching "save-2". The time limit is for each wait, not for the whole job.
  while (!reached && p.state() == QProcess::Running && p.waitForReadyRead(120000)) {
    seen += p.readAllStandardOutput();
    reached = seen.contains(wanted);
  }
  if (reached && pause && whilePaused) whilePaused();
  if (reached) p.kill();
  p.waitForFinished(30000);
  // QProcess reports death by a signal as CrashExit, so a job that ended by itself before the kill
  // gives false.
  return reached && p.exitStatus() == QProcess::CrashExit;
}

int runJob(const QString& name, const QStringList& args) {
  QProcess p;
  if (!startJob(p, name, args, QString(), false)) return -1;
  p.waitForFinished(600000);
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

int runJobWithoutLibrary(const QString& name, const QStringList& args, const QString& soname) {
  // Has to outlive the child, which searches this folder when it loads the library.
  QTemporaryDir dir;
  QFile fake(dir.filePath(soname));
  if (!dir.isValid() || !fake.open(QIODevice::WriteOnly) || fake.write("not a library") < 0) return -1;
  fake.close();
  QProcess p;
  if (!startJob(p, name, args, QString(), false, dir.path())) return -1;
  p.waitForFinished(600000);
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

int runChildJobIfAsked() {
  const QString name = qEnvironmentVariable("SUITE_CHILD_JOB");
  if (name.isEmpty()) return -1;
  auto it = jobs().find(name);
  if (it == jobs().end()) return 2;
  const QString joined = qEnvironmentVariable("SUITE_CHILD_ARGS");
  return it->second(joined.isEmpty() ? QStringList() : joined.split(QChar(kSeparator)));
}

}  // namespace suite::test
