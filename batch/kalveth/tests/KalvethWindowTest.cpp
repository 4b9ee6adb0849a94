// The real Kalveth on its own X server: a file added through the open dialog, the target folder
// through the folder browser, "Apply Equalizer" ticked (its dialog at "None", OK), "Reverse"
// ticked, GO and the MP3 dialog's OK running the batch into the target folder.
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>

using namespace suite::test;

namespace {

class KalvethWindow : public RealWindowTest {};

TEST_F(KalvethWindow, TickEffectsAddAFileAndRun) {
  const QString song = tempPath("music/song.wav");
  QDir().mkpath(tempPath("music"));
  QDir().mkpath(tempPath("out"));
  ASSERT_TRUE(writeWav(song, sine(440, 1.0, 44100, 2)));
  RealApp& app = start("Kalveth");
  const QString main = app.waitForWindow("^Kalveth$", 60000);
  ASSERT_FALSE(main.isEmpty());

  ASSERT_TRUE(app.click("Button38"));
  ASSERT_TRUE(app.answerFileDialog("^Open \\.\\.\\.$", song));
  EXPECT_TRUE(app.waitFor([&] { return app.control("Label14") && app.control("Label14")->text == "1"; }, 8000));
  app.activate(main);
  ASSERT_TRUE(app.click("Button4"));
  ASSERT_TRUE(app.answerFileDialog("^Select Target Folder\\.\\.\\.$", tempPath("out")));

  // The equaliser's box opens its dialog, flat at "None".
  app.activate(main);
  ASSERT_TRUE(app.click("Check19"));
  const QString eq = app.waitForWindow("^equalizer settings\\.\\.\\.$");
  ASSERT_FALSE(eq.isEmpty());
  EXPECT_TRUE(app.waitFor([&] { return app.control("ComboPresets") && app.control("ComboPresets")->text == "None"; }));
  app.screenshot("equalizer");
  ASSERT_TRUE(app.click("CommandOK"));
  EXPECT_TRUE(app.waitWindowGone("^equalizer settings\\.\\.\\.$"));
  EXPECT_TRUE(app.waitFor([&] { return app.control("Check19") && app.control("Check19")->checked == true; }));
  app.activate(main);
  ASSERT_TRUE(app.click("Check21"));  // Reverse: no dialog
  app.screenshot("window");

  ASSERT_TRUE(app.click("Button6"));
  ASSERT_FALSE(app.waitForWindow("^MP3 Sample Rate Options\\.\\.\\.$").isEmpty());
  ASSERT_TRUE(app.click("CommandOK"));
  // The closing message carries the program's title too: wait for the second such window.
  ASSERT_TRUE(app.waitFor([&] { return app.windows("^Kalveth$").size() == 2; }, 60000));
  app.screenshot("completed");
  for (const QString& id : app.windows("^Kalveth$"))
    if (id != main) app.activate(id);
  app.key("Return");
  EXPECT_TRUE(app.waitFor([&] { return app.windows("^Kalveth$").size() == 1; }));
  const auto p = probeAudio(tempPath("out/song.mp3"));
  EXPECT_EQ(p.value("codec_name"), "mp3");
  EXPECT_EQ(p.value("sample_rate"), "44100");
}

}  // namespace
