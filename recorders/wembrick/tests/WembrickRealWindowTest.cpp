// The real Wembrick on its own X server: a track of the default sink recorded with Record and
// Stop into the stored target folder, then Exit, which stores the folder again.
#include "shared/MRegistry.h"
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>

using namespace suite::test;

namespace {

class WembrickRealWindow : public RealWindowTest {};

TEST_F(WembrickRealWindow, RecordStopAndExit) {
  if (!haveTool("pactl") || runTool({"pactl", "info"}) != 0) GTEST_SKIP() << "no PulseAudio server";
  const QString folder = tempPath("tracks") + "/";
  QDir().mkpath(folder);
  MRegistry::SaveRegString("ZOPH", "Config", "Path", folder);
  RealApp& app = start("Wembrick");
  ASSERT_FALSE(app.waitForWindow("^Wembrick$").isEmpty());
  ASSERT_TRUE(app.waitFor([&] {
    auto c = app.control("TextOutputPath");
    return c && c->text == folder;
  }));
  ASSERT_TRUE(app.click("CommandStartRecordingLoopback"));
  ASSERT_TRUE(app.waitFor([&] {
    auto c = app.control("CommandStartRecordingLoopback");
    return c && !c->enabled;
  })) << "the recording did not start";
  ASSERT_TRUE(app.waitFor([&] {
    auto c = app.control("LabelDuration");
    // A second or more: under load the duration is reported less often than each second.
    return c && c->text.startsWith("Recording duration: 0") && !c->text.startsWith("Recording duration: 00:00");
  }));
  ASSERT_TRUE(app.click("Button6"));
  ASSERT_TRUE(app.waitFor([&] {
    auto c = app.control("CommandStartRecordingLoopback");
    return c && c->enabled;
  }));
  const QStringList tracks = QDir(folder).entryList({"*.mp3"});
  ASSERT_EQ(tracks.size(), 1);
  const auto p = probeAudio(folder + tracks[0]);
  EXPECT_EQ(p.value("codec_name"), "mp3");
  EXPECT_EQ(p.value("sample_rate"), "44100");
  EXPECT_EQ(p.value("bit_rate"), "128000");
  ASSERT_TRUE(app.click("Button1"));
  EXPECT_EQ(app.finish(), 0);
  // The program stored the folder again at its close.
  const QString stored = QString::fromUtf8(fileBytes(settingsFile()));
  EXPECT_TRUE(stored.contains("ZOPH")) << stored.toStdString();
  EXPECT_TRUE(stored.contains(folder)) << stored.toStdString();
}

}  // namespace
