#pragma once
// A player control on the stepped file device: the test moves the clock and reads back exactly
// what would have been heard (44.1 kHz stereo float).
#include "components/player/testing/SteppedPlayback.h"
#include "components/audio/device/Devices.h"
#include "components/player/Amp3dj.h"
#include "components/player/Amp3djErrors.h"
#include "platform/core/SettingsStore.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <utility>
#include <memory>

namespace player::test {

using namespace suite::test;

// Tolerances, once per kind of check.
constexpr double kLevelDb = 1.0;      // levels after shaping
constexpr double kFrequencyHz = 3.0;  // measured tone frequency

inline void setAudio(const QString& name, const QString& value) {
  platform::SettingsStore::instance().setValue(QStringLiteral("SOFTWARE\\AudioSuite\\Audio"), name,
                                               {platform::SettingsStore::String, value});
}

class PlayerTest : public SuiteTest {
protected:
  void SetUp() override {
    SuiteTest::SetUp();
    output_ = tempPath("heard.wav");
    audio::useSteppedFileOutput(output_);
  }
  void TearDown() override {
    amp_.reset();
    SuiteTest::TearDown();
  }

  Amp3dj& amp(int players = 2) {
    if (!amp_) {
      amp_ = std::make_unique<Amp3dj>();
      EXPECT_EQ(amp_->InitPlayers(int16_t(players), nullptr, 0, 0, 0, 0), players);
      QObject::connect(amp_.get(), &Amp3dj::SoundDone, [this](short p) { ++done_[p]; });
      QObject::connect(amp_.get(), &Amp3dj::SoundLoaded, [this](short p, int) { ++loaded_[p]; });
      // Every event in the order raised: "Loaded 0 2" = SoundLoaded(0, 2).
      auto log = [this](const QString& e) { events_ << e; };
      QObject::connect(amp_.get(), &Amp3dj::SoundLoaded, [log](short p, int i) { log(QStringLiteral("Loaded %1 %2").arg(p).arg(i)); });
      QObject::connect(amp_.get(), &Amp3dj::SoundPlaying, [log](short p) { log(QStringLiteral("Playing %1").arg(p)); });
      QObject::connect(amp_.get(), &Amp3dj::SoundStopped, [log](short p) { log(QStringLiteral("Stopped %1").arg(p)); });
      QObject::connect(amp_.get(), &Amp3dj::SoundDone, [log](short p) { log(QStringLiteral("Done %1").arg(p)); });
      QObject::connect(amp_.get(), &Amp3dj::DurationAvailable,
                       [log](short p, int s) { log(QStringLiteral("Duration %1 %2").arg(p).arg(s)); });
    }
    return *amp_;
  }

  // Runs the clock on for `ms` and lets the events through.
  void advance(int ms) { ASSERT_TRUE(testing::renderSound(amp(), ms)); }

  // Ends the control and returns all that was heard.
  Sound heard() {
    amp_.reset();
    return readWav(output_);
  }

  QString fixture(const Sound& s, const QString& name = "src.wav") {
    const QString path = tempPath(name);
    EXPECT_TRUE(writeWav(path, s, 16));
    return path;
  }

  template <typename Pred>
  bool waitFor(Pred pred, int ms = 20000) { return processEventsUntil(pred, ms); }

  // Frames [from, from + count) of one channel.
  static std::vector<float> slice(const Sound& s, int64_t from, int64_t count, int channel = 0) {
    std::vector<float> out;
    for (int64_t i = from; i < from + count && i < s.frames(); ++i) out.push_back(s.samples[size_t(i * s.channels + channel)]);
    return out;
  }

  std::unique_ptr<Amp3dj> amp_;
  QString output_;
  // The events raised so far, emptied by takeEvents().
  QStringList takeEvents() {
    QCoreApplication::processEvents();
    return std::exchange(events_, {});
  }

  QStringList events_;
  int done_[16] = {};
  int loaded_[16] = {};
};

}  // namespace player::test
