#pragma once
// A null sink of its own on the test command's PulseAudio server, made the default of this
// process through $PULSE_SINK, so that sound from tests running side by side does not mix into
// what a test captures from the monitor.
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QString>
#include <QUuid>

namespace suite::test {

class PrivateSink {
public:
  PrivateSink() {
    name_ = "test_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString out;
    if (runTool({"pactl", "load-module", "module-null-sink", "sink_name=" + name_, "rate=44100", "channels=2"}, &out) == 0)
      module_ = out.trimmed();
    if (module_.isEmpty()) name_ = "suite_null";
    saved_ = qgetenv("PULSE_SINK");
    qputenv("PULSE_SINK", name_.toUtf8());
  }
  ~PrivateSink() {
    if (saved_.isEmpty()) qunsetenv("PULSE_SINK"); else qputenv("PULSE_SINK", saved_);
    if (!module_.isEmpty()) runTool({"pactl", "unload-module", module_});
  }
  QString monitor() const { return name_ + ".monitor"; }

private:
  QString name_, module_;
  QByteArray saved_;
};

}  // namespace suite::test
