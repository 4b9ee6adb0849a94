#pragma once
// The real Prundle window, offscreen: scripted dialogs, the test clock, its own settings, drive C
// and scratch folder, and the players on the stepped file device, so that a test moves the
// sound's clock itself and reads back what was heard.
#include "components/player/testing/SteppedPlayback.h"
#include "overdub/frmMain.h"
#include "platform/core/Paths.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace overdub::test {

using namespace platform::ui;
using namespace suite::test;

class PrundleTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    savedProgramDir_ = qgetenv("SUITE_PROGRAM_DIR");
    if (savedProgramDir_.isEmpty()) qputenv("SUITE_PROGRAM_DIR", SUITE_PROGRAM_DIR);
    heard_ = tempPath("heard.wav");
    setAudio("Output", "File");
    setAudio("OutputFile", heard_);
    setAudio("OutputClock", "Stepped");
  }
  void TearDown() override {
    UiTest::TearDown();
    qputenv("SUITE_PROGRAM_DIR", savedProgramDir_);
  }
  static void setAudio(const QString& name, const QString& value) {
    platform::SettingsStore::instance().setValue(QStringLiteral("SOFTWARE\\AudioSuite\\Audio"), name,
                                                 {platform::SettingsStore::String, value});
  }

  frmMainForm& win() { return frmMain.get(); }
  AudioEditor2& ed(int n) { return win().deck(n).editor(); }
  EditorPosition& pos(int n) { return ed(n).Position(); }

  // A sound opened into a deck; every frame different (a slow and a fast tone together).
  Sound load(int n, double seconds = 1.0, double fastHz = 1234.5) {
    Sound a = sine(3.0, seconds, 44100, 2, 0.4);
    const Sound b = sine(fastHz, seconds, 44100, 2, 0.1);
    for (size_t i = 0; i < a.samples.size(); ++i) a.samples[i] += b.samples[i];
    const QString p = tempPath(QString("deck%1.wav").arg(n));
    EXPECT_TRUE(writeWav(p, a));
    EXPECT_EQ(ed(n).Open(p), 0);
    return readWav(p);
  }
  void loadTone(int n, double hz, double amplitude, double seconds = 1.0) {
    const QString p = tempPath(QString("tone%1.wav").arg(n));
    ASSERT_TRUE(writeWav(p, sine(hz, seconds, 44100, 2, amplitude)));
    ASSERT_EQ(ed(n).Open(p), 0);
  }
  // Deck n's sound as the document holds it (frames [from, from + count), all when count < 0).
  Sound document(int n, int64_t from = 0, int64_t count = -1) {
    ::AudioEditor2& e = ed(n);
    if (count < 0) count = e.document().frames() - from;
    Sound s;
    s.channels = e.document().channels();
    s.rate = e.document().sampleRate();
    s.samples.resize(size_t(count * s.channels));
    e.document().read(from, count, s.samples.data());
    return s;
  }
  void select(int n, int64_t start, int64_t end) {
    pos(n).setSelected(false);
    pos(n).setStartSelect(start);
    pos(n).setSelected(true);
    pos(n).setEndSelect(end);
  }

  // Moves the sound's clock by `ms` (the players render that much) and delivers their events.
  void advanceSound(int ms) { ASSERT_TRUE(player::testing::renderSound(win().Mp3play1(), ms)); }
  // The window's timers and the sound together, in steps of `step` ms.
  void play(int ms, int step = 40) { ASSERT_TRUE(player::testing::playSteps(win().Mp3play1(), ms, step)); }
  template <class Pred>
  bool waitFor(Pred pred, int ms = 20000) {
    return processEventsUntil(pred, ms, [this] {
      if (frmMain.exists()) win().Mp3play1().deliverPendingEvents();
    });
  }
  // Ends the window (and the device) and returns what was heard.
  Sound heard() {
    win().Unload();
    resetDefaultForms();
    return readWav(heard_);
  }

  QString heard_;

private:
  QByteArray savedProgramDir_;
};

}  // namespace overdub::test
