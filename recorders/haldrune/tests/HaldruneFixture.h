#pragma once
// Haldrune's window offscreen: scripted dialogs, the test clock for the window's timers, the
// player on the stepped file device, and the capture object recording from an input the test
// pushes sound into (events delivered when the test says).
#include "recorders/haldrune/frmMain.h"

#include "components/audio/PcmConvert.h"
#include "components/audio/device/ClockedOutput.h"
#include "components/audio/device/Devices.h"
#include "components/audio/device/tests/PushInput.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"

#include <QDir>

namespace haldrune::test {

using namespace platform::ui;
using namespace suite::test;

class HaldruneTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    audio::useSteppedFileOutput(tempPath("heard.wav"));
  }
  frmMainForm& w() {
    frmMainForm& f = frmMain.get();
    if (!started_) {
      started_ = true;
      f.endProgram = [] {};
      f.Show();
      f.AudioRecord().setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&in_));
      f.Mp3play1().setCallTrace([this](const QString& call) { calls_ << call; });
    }
    return f;
  }
  // A folder chosen for the Simple (or Timed) Recorder through its label.
  QString chooseFolder(bool timed = false) {
    const QString dir = QDir::cleanPath(tempPath(timed ? "timed" : "simple"));
    QDir().mkpath(dir);
    script().answerFolder(dir);
    (timed ? w().Label3 : w().Command1).Click();
    return dir;
  }
  // Pushes the sound (at the recording's format) a second at a time, each delivered as events,
  // until the recording stops.
  void push(const Sound& s) {
    ASSERT_TRUE(in_) << "not recording";
    const size_t step = size_t(s.rate * s.channels);
    for (size_t at = 0; at < s.samples.size() && w().AudioRecord().Recording(); at += step) {
      in_->push(std::vector<float>(s.samples.begin() + std::ptrdiff_t(at),
                                   s.samples.begin() + std::ptrdiff_t(std::min(s.samples.size(), at + step))));
      deliver();
    }
  }
  void deliver() {
    QCoreApplication::processEvents();
    w().AudioRecord().deliverPendingEvents();
  }
  // Noise that repeats nowhere, quantised to 16 bits so that a file can equal it exactly.
  static Sound noise(double seconds, int rate = 44100, int channels = 2, double amplitude = 0.3, uint32_t seed = 7) {
    Sound s{rate, channels, {}};
    s.samples.resize(size_t(seconds * rate) * size_t(channels));
    uint32_t x = seed;
    for (float& v : s.samples) {
      x = x * 1664525u + 1013904223u;
      v = float(std::lround(amplitude * (double(x >> 8) / double(1 << 24) * 2.0 - 1.0) * 32767.0)) / 32768.0f;
    }
    return s;
  }
  static std::vector<int16_t> pcm(const Sound& s) {
    std::vector<int16_t> out(s.samples.size());
    audio::toPcm16(s.samples.data(), out.data(), int64_t(out.size()));
    return out;
  }
  static QString soxi(const QString& flag, const QString& path) {
    QString out;
    runTool({"soxi", flag, path}, &out);
    return out.trimmed();
  }
  PushInput* in_ = nullptr;
  QStringList calls_;
  bool started_ = false;
};

}  // namespace haldrune::test
