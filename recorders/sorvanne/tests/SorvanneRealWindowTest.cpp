// The real Sorvanne on its own X server: Record without a folder, the compact view, a folder
// picked in the folder browser, a take recorded and stopped, then Exit.
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>
#include <QRegularExpression>

using namespace suite::test;

namespace {

class SorvanneRealWindow : public RealWindowTest {};

TEST_F(SorvanneRealWindow, FolderRecordStopAndExit) {
  if (!haveTool("pactl") || runTool({"pactl", "info"}) != 0) GTEST_SKIP() << "no PulseAudio server";
  RealApp& app = start("Sorvanne");
  const QString main = app.waitForWindow("^Sorvanne$");
  ASSERT_FALSE(main.isEmpty());

  // Record without a folder: the message, answered with Enter.
  ASSERT_TRUE(app.click("CommandStartNewRecording"));
  ASSERT_TRUE(app.waitFor([&] { return app.windows("^Sorvanne$").size() == 2; })) << "no message";
  app.key("Return");
  ASSERT_TRUE(app.waitFor([&] { return app.windows("^Sorvanne$").size() == 1; }));

  // The compact view and back.
  const int full = app.geometry(main).height();
  ASSERT_TRUE(app.click("Button2"));
  ASSERT_TRUE(app.waitFor([&] { return app.geometry(main).height() == 2265 / 15; }));
  ASSERT_TRUE(app.click("Button2"));
  ASSERT_TRUE(app.waitFor([&] { return app.geometry(main).height() == full; }));

  // A folder through the folder browser.
  const QString folder = tempPath("takes");
  QDir().mkpath(folder);
  ASSERT_TRUE(app.click("Command2"));
  ASSERT_TRUE(app.answerFileDialog("^Select target folder\\.\\.\\.$", folder));
  ASSERT_TRUE(app.waitFor([&] {
    auto c = app.control("Text1");
    return c && c->text == folder;
  }));

  ASSERT_TRUE(app.click("CommandStartNewRecording"));
  // Any whole second will do: under load the duration is reported less often than each second.
  const QRegularExpression running("^Recording duration: \\d\\d:\\d\\d:\\d\\d$");
  ASSERT_TRUE(app.waitFor([&] {
    auto c = app.control("Label6");
    return c && running.match(c->text).hasMatch() && !c->text.endsWith("00:00:00");
  })) << "the take did not start: " << app.control("Label6").value_or(ProbedControl{}).text.toStdString()
      << " / " << app.control("LabelStatus").value_or(ProbedControl{}).text.toStdString();
  ASSERT_TRUE(app.click("CommandStopRecording"));
  ASSERT_TRUE(app.waitFor([&] {
    auto c = app.control("CommandStartNewRecording");
    return c && c->enabled;
  }));
  const QStringList takes = QDir(folder).entryList({"*.mp3"});
  ASSERT_EQ(takes.size(), 1);
  EXPECT_EQ(probeAudio(folder + "/" + takes[0]).value("codec_name"), "mp3");
  ASSERT_TRUE(app.click("Button1"));
  EXPECT_EQ(app.finish(), 0);
}

}  // namespace
