#pragma once
// The real main window, offscreen: scripted dialogs, the layer's test clock, its own settings
// store and drive C (the work drive), and the player on the stepped file device, so that a test
// moves the sound's clock itself and reads back what was heard.
#include "components/player/testing/SteppedPlayback.h"
#include "components/audio/device/Devices.h"
#include "platform/core/Paths.h"
#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/testing/UiTest.h"
#include "shared/MRegistry.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace quorvel::test {

using namespace platform::ui;
using namespace suite::test;

class WindowTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    savedProgramDir_ = qgetenv("SUITE_PROGRAM_DIR");
    if (savedProgramDir_.isEmpty()) qputenv("SUITE_PROGRAM_DIR", SUITE_PROGRAM_DIR);  // run outside ctest
    heard_ = tempPath("heard.wav");
    setAudio("Output", "File");
    setAudio("OutputFile", heard_);
    setAudio("OutputClock", "Stepped");
  }
  void TearDown() override {
    UiTest::TearDown();
    audio::forceOpenFailure(false);
    qputenv("SUITE_PROGRAM_DIR", savedProgramDir_);
  }

  static void setAudio(const QString& name, const QString& value) {
    platform::SettingsStore::instance().setValue(QStringLiteral("SOFTWARE\\AudioSuite\\Audio"), name,
                                                 {platform::SettingsStore::String, value});
  }
  static void setConfig(const QString& name, const QString& value) {
    MRegistry::SaveRegString(kAppKey, kConfigSection, name, value);
  }
  static QString config(const QString& name) { return MRegistry::GetRegString(kAppKey, kConfigSection, name, "<none>"); }

  // The window, started on first use.
  frmMainForm& win() { return frmMain.get(); }
  EditorPosition& pos() { return win().editor().Position(); }
  // Selects [start, end) of the document.
  void select(int64_t start, int64_t end) {
    pos().setSelected(false);
    pos().setStartSelect(start);
    pos().setSelected(true);
    pos().setEndSelect(end);
  }
  QString work() const { return QDir(driveC()).filePath("Quorvel_PRO"); }
  QString workFile(const QString& name) const { return QDir(work()).filePath(name); }

  static QString write(const QString& path, const QByteArray& bytes) {
    return suite::test::writeFile(path, bytes);
  }
  static QByteArray read(const QString& path) {
    return suite::test::fileBytes(path);
  }
  QString tone(const QString& name, double seconds = 1.0, int channels = 2) {
    const QString p = tempPath(name);
    EXPECT_TRUE(writeWav(p, sine(440, seconds, 44100, channels, 0.5)));
    return p;
  }

  // Runs until `pred` holds, letting the player's background work and events through.
  template <class Pred>
  bool waitFor(Pred pred, int ms = 20000) {
    return processEventsUntil(pred, ms, [this] {
      if (frmMain.exists()) win().MP3Play1().deliverPendingEvents();
    });
  }
  // Moves the sound's clock by `ms` (the player renders that much) and delivers its events.
  void advanceSound(int ms) { ASSERT_TRUE(player::testing::renderSound(win().MP3Play1(), ms)); }
  // Runs the window's timers and the sound together, in steps of `step` ms.
  void play(int ms, int step = 40) { ASSERT_TRUE(player::testing::playSteps(win().MP3Play1(), ms, step)); }
  // Every dialog shown so far, as "Kind|title|text".
  QStringList shownTexts() {
    QStringList out;
    for (const auto& s : script().shown()) out << QString("%1|%2|%3").arg(kindName(s.kind), s.title, s.text);
    return out;
  }

  QString heard_;

private:
  QByteArray savedProgramDir_;
};

}  // namespace quorvel::test
