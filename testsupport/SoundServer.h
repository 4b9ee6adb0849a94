#pragma once
// A sound server of one test's own, for tests that stop the server in the middle of something:
// the shared test server (scripts/pulse-session) serves every other test and must stay up.
// It has one null sink, "own_null", whose monitor is its default source (silence at 44100 Hz
// stereo as real time passes). Skip the test when ok() is false (no pulseaudio installed).
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace suite::test {

class OwnSoundServer {
public:
  // Starts the server (its socket in a short folder of its own) and waits until it answers.
  OwnSoundServer();
  ~OwnSoundServer();  // stops it
  bool ok() const { return ok_; }
  // What PULSE_SERVER takes to reach it.
  QString address() const { return address_; }
  // Ends the server at once (SIGKILL), as a crash of the server would, and waits for it.
  void kill();
  // Points PULSE_SERVER of this process at the server until the object goes (or restore()).
  void use();
  void restore();

private:
  QTemporaryDir dir_{QStringLiteral("/tmp/own-pulse-XXXXXX")};  // a socket path has a short limit
  QProcess proc_;
  QString address_;
  QByteArray saved_;
  bool ok_ = false, using_ = false, hadSaved_ = false;
};

}  // namespace suite::test
