// The real Tessomar on its own X server: a file added through the open dialog, the target folder
// through the folder browser, GO bringing up the MP3 export dialog, and its OK running the batch
// into the target folder.
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>

using namespace suite::test;

namespace {

class TessomarWindow : public RealWindowTest {};

TEST_F(TessomarWindow, AddAFileSetTheTargetGoAndRun) {
  const QString song = tempPath("music/song.wav");
  QDir().mkpath(tempPath("music"));
  QDir().mkpath(tempPath("out"));
  ASSERT_TRUE(writeWav(song, sine(440, 1.0, 44100, 2)));
  RealApp& app = start("Tessomar");
  const QString main = app.waitForWindow("^Tessomar$", 60000);
  ASSERT_FALSE(main.isEmpty());
  EXPECT_TRUE(becomes([&] { return app.geometry(main).size(); }, QSize(508, 706)));  // 7620 x 10590 twips

  ASSERT_TRUE(app.click("Button38"));
  ASSERT_TRUE(app.answerFileDialog("^Open \\.\\.\\.$", song));
  // The count label follows the list within its 3 s timer.
  EXPECT_TRUE(app.waitFor([&] { return app.control("Label14") && app.control("Label14")->text == "1"; }, 8000));

  app.activate(main);
  ASSERT_TRUE(app.click("Button4"));
  ASSERT_TRUE(app.answerFileDialog("^Select Target Folder\\.\\.\\.$", tempPath("out")));
  EXPECT_TRUE(app.waitFor([&] { return app.control("txtPath") && app.control("txtPath")->text == tempPath("out") + "/"; }));

  app.activate(main);
  ASSERT_TRUE(app.click("Button6"));
  const QString dialog = app.waitForWindow("^MP3 Sample Rate Options\\.\\.\\.$");
  ASSERT_FALSE(dialog.isEmpty());
  EXPECT_TRUE(app.waitFor([&] { return app.control("Combo1") && app.control("Combo1")->text == "128 Kpbs"; }));
  app.screenshot("go");

  ASSERT_TRUE(app.click("CommandOK"));
  // The closing message, under the program's title, once the output is written.
  const QString done = app.waitForWindow("^Tessomar$", 60000);
  ASSERT_FALSE(done.isEmpty());
  app.screenshot("completed");
  app.activate(done);
  app.key("Return");
  EXPECT_TRUE(app.waitWindowGone("^Tessomar$"));
  EXPECT_FALSE(app.windows("^Tessomar v2\\.1$").isEmpty());
  const auto p = probeAudio(tempPath("out/song.mp3"));
  EXPECT_EQ(p.value("codec_name"), "mp3");
  EXPECT_EQ(p.value("bit_rate"), "128000");
  EXPECT_EQ(p.value("sample_rate"), "44100");
}

}  // namespace
