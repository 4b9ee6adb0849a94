#pragma once
// The fixture of the sound editor's tests: a control in synchronous mode and WAV fixtures made
// in the test's own folder.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

// Runs the event loop until `done` (an asynchronous call's or a real-time device's events have
// come), for 20 s at most.
inline void waitFor(const std::function<bool()>& done) {
  QDeadlineTimer deadline(20000);
  QEventLoop loop;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
  tick.start(5);
  while (!done() && !deadline.hasExpired()) loop.exec();
  ASSERT_TRUE(done());
}

class SoundEditorFixture : public suite::test::SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    ed.SetSynchronousMode(1);
  }
  QString wavOf(const suite::test::Sound& s, const QString& name, int bits = 16) {
    const QString p = tempPath(name);
    EXPECT_TRUE(suite::test::writeWav(p, s, bits));
    return p;
  }
  // The held sound's samples, interleaved.
  std::vector<float> samplesOf(int64_t start = 0, int64_t frames = -1) const {
    const auto& s = ed.store();
    if (frames < 0) frames = s.frames() - start;
    std::vector<float> v(size_t(frames * s.channels()));
    s.read(start, frames, v.data());
    return v;
  }
  ActiveSoundEditor ed;
};
