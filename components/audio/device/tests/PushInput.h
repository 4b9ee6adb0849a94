#pragma once
// Capture fakes for tests: an input the test pushes sound into on its own thread of control (no
// server, no clock), and a wait for the test server, an outside process, to get somewhere.
#include "components/audio/device/InputDevice.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <vector>

namespace suite::test {

class PushInput : public audio::InputDevice {
public:
  explicit PushInput(const audio::AudioFormat& f) : format_(f) {}
  const audio::AudioFormat& format() const override { return format_; }
  const QString& sourceName() const override { return name_; }
  bool start(audio::CaptureTarget* t) override { return (target_ = t) != nullptr; }
  void stop() override { target_ = nullptr; }
  int64_t framesCaptured() const override { return 0; }
  bool lost() const override { return lost_; }
  // Interleaved samples in the device's format.
  void push(const std::vector<float>& x) {
    if (target_) target_->captured(x.data(), int(x.size()) / format_.channels);
  }
  bool lost_ = false;

  // A factory for the capture objects' setInputFactory that leaves the last input in *made.
  template <typename Factory>
  static Factory factory(PushInput** made) {
    return [made](const QString&, const audio::AudioFormat& f, int*) {
      auto in = std::make_unique<PushInput>(f);
      *made = in.get();
      return std::unique_ptr<audio::InputDevice>(std::move(in));
    };
  }

private:
  audio::AudioFormat format_;
  QString name_ = "push";
  audio::CaptureTarget* target_ = nullptr;
};

inline bool serverRunning() { return haveTool("pactl") && runTool({"pactl", "info"}) == 0; }

// Lets events run until `done`; false at the deadline.
template <typename Pred>
bool waitFor(Pred done, int ms = 15000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  return true;
}

}  // namespace suite::test
