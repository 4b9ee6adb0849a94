/*
 * Runs a private pulseaudio as a child process on a unix socket in a temporary folder, and steers
 * clients to it through this process's PULSE_SERVER. The constructor borrows that variable just
 * while probing, and an early return there leaves ok() false. use() changes it until restore(),
 * which the destructor calls before killing the server.
 */
#include "testsupport/SoundServer.h"

#include "testsupport/RealWindow.h"
#include "testsupport/TestEnvironment.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace suite::test {

OwnSoundServer::OwnSoundServer() {
  const QString folder = dir_.path();
  if (!dir_.isValid() || QStandardPaths::findExecutable("pulseaudio").isEmpty() || QStandardPaths::findExecutable("pactl").isEmpty())
    return;
  const QString socket = QDir(folder).filePath("native");
  address_ = "unix:" + socket;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PULSE_RUNTIME_PATH", folder);
  env.insert("PULSE_STATE_PATH", folder);
  env.remove("PULSE_SERVER");
  proc_.setProcessEnvironment(env);
  proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  proc_.setStandardOutputFile(QProcess::nullDevice());
  // -n skips the default startup script, so the modules come from these --load options.
  // --daemonize=no keeps the server as our direct child, which kill() depends on.
  proc_.start("pulseaudio",
              {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "--log-target=file:" + folder + "/log",
               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket,
               "--load=module-null-sink sink_name=own_null rate=44100 channels=2", "--load=module-always-sink"});
  if (!proc_.waitForStarted(10000)) return;
  const QByteArray saved = qgetenv("PULSE_SERVER");
  // pactl inherits this process's environment, so the variable must name the new server while both
  // commands run.
  qputenv("PULSE_SERVER", address_.toUtf8());
  ok_ = waitUntil([] { return runTool({"pactl", "info"}) == 0; }, 20000) &&
        runTool({"pactl", "set-default-source", "own_null.monitor"}) == 0;
  if (saved.isEmpty()) qunsetenv("PULSE_SERVER");
  else qputenv("PULSE_SERVER", saved);
}

OwnSoundServer::~OwnSoundServer() {
  restore();
  kill();
}

void OwnSoundServer::kill() {
  if (proc_.state() == QProcess::NotRunning) return;
  proc_.kill();
  proc_.waitForFinished(10000);
}

void OwnSoundServer::use() {
  // A repeated use() keeps the first saved value; saving again would record our own address as the
  // one to restore.
  if (!using_) {
    hadSaved_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    saved_ = qgetenv("PULSE_SERVER");
  }
  using_ = true;
  qputenv("PULSE_SERVER", address_.toUtf8());
}

void OwnSoundServer::restore() {
  if (!using_) return;
  using_ = false;
  if (hadSaved_) qputenv("PULSE_SERVER", saved_);
  else qunsetenv("PULSE_SERVER");
}

}  // namespace suite::test
