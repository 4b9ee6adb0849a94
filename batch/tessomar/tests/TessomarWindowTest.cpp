// The real Tessomar on its own X server: a file added through the open dialog, the target folder
// through the folder browser, and GO bringing up the MP3 export dialog.
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>

using namespace suite::test;

namespace {

class TessomarWindow : public RealWindowTest {};

// Types a path into a file dialog as a user does and presses Enter.
void answerFileDialog(RealApp& app, const QString& title, const QString& path) {
  ASSERT_FALSE(app.waitForWindow(title).isEmpty()) << "no dialog " << title.toStdString();
  app.waitFor([&] { return app.focusName() == "fileNameEdit"; }, 5000);
  app.key("ctrl+a");
  app.type(path);
  app.key("Return");
  ASSERT_TRUE(app.waitWindowGone(title));
}

TEST_F(TessomarWindow, AddAFileSetTheTargetAndGo) {
  const QString song = tempPath("music/song.wav");
  QDir().mkpath(tempPath("music"));
  QDir().mkpath(tempPath("out"));
  ASSERT_TRUE(writeWav(song, sine(440, 1.0)));
  RealApp& app = start("Tessomar");
  const QString main = app.waitForWindow("^Tessomar$", 60000);
  ASSERT_FALSE(main.isEmpty());
  EXPECT_EQ(app.geometry(main).size(), QSize(508, 706));  // 7620 x 10590 twips

  ASSERT_TRUE(app.click("Button38"));
  answerFileDialog(app, "^Open \\.\\.\\.$", song);
  // The count label follows the list within its 3 s timer.
  EXPECT_TRUE(app.waitFor([&] { return app.control("Label14") && app.control("Label14")->text == "1"; }, 8000));

  app.activate(main);
  ASSERT_TRUE(app.click("Button4"));
  answerFileDialog(app, "^Select Target Folder\\.\\.\\.$", tempPath("out"));
  EXPECT_TRUE(app.waitFor([&] { return app.control("txtPath") && app.control("txtPath")->text == tempPath("out") + "/"; }));

  app.activate(main);
  ASSERT_TRUE(app.click("Button6"));
  EXPECT_FALSE(app.waitForWindow("^MP3 Sample Rate Options\\.\\.\\.$").isEmpty());
  app.screenshot("go");
}

}  // namespace
