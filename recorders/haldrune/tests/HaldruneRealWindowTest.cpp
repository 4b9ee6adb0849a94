// The real Haldrune on its own X server: the Simple Recorder's road as a user takes it — the
// tab, the folder, Record, Stop — and the file it leaves, read back with soxi; then Exit. A
// recording whose program is killed leaves a file whose header tells its true length and that
// holds all but about the last second.
#include "testsupport/RealWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace suite::test;

namespace {

class HaldruneRealWindow : public RealWindowTest {
protected:
  // Starts Haldrune and chooses a new folder on the Simple Recorder tab; its path.
  QString startWithFolder(RealApp& app) {
    if (app.waitForWindow("^Haldrune v7\\.6$", 60000).isEmpty()) return {};
    if (!app.waitFor([&] { return app.control("SSTab1").has_value(); })) return {};
    const QRect tabs = app.control("SSTab1")->rect;
    app.clickAt(tabs.topLeft() + QPoint(40, 10));  // the "Simple Recorder" tab
    if (!app.waitFor([&] {
          auto c = app.control("Command1");
          return c && c->rect.width() > 0;
        }))
      return {};
    const QString dir = QDir::cleanPath(tempPath("takes"));
    QDir().mkpath(dir);
    if (!app.click("Command1") || !app.answerFileDialog("^Select Target Folder\\.\\.\\.$", dir)) return {};
    if (!app.waitFor([&] { return app.control("Text2") && app.control("Text2")->text == dir; })) return {};
    return dir;
  }
};

QString soxi(const QString& flag, const QString& path) {
  QString out;
  runTool({"soxi", flag, path}, &out);
  return out.trimmed();
}

TEST_F(HaldruneRealWindow, SimpleRecordingIntoAChosenFolder) {
  if (runTool({"pactl", "info"}) != 0) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  RealApp& app = start("Haldrune");
  const QString dir = startWithFolder(app);
  ASSERT_FALSE(dir.isEmpty());

  ASSERT_TRUE(app.click("BtnEnh17"));
  const QString path = dir + "/My_Simple_Recording.wav";
  ASSERT_TRUE(app.waitForFile(path));
  ASSERT_TRUE(app.waitFor([&] { return app.control("BtnEnh17") && !app.control("BtnEnh17")->enabled; }));
  ASSERT_TRUE(app.click("BtnEnh20"));
  // Closed four seconds after Stop: the Record button comes back.
  ASSERT_TRUE(app.waitFor([&] { return app.control("BtnEnh17") && app.control("BtnEnh17")->enabled; }, 20000));
  EXPECT_EQ(soxi("-r", path), "44100");
  EXPECT_EQ(soxi("-c", path), "2");
  EXPECT_GT(soxi("-D", path).toDouble(), 3.5);

  ASSERT_TRUE(app.chooseMenu({"File", "Exit"}));
  EXPECT_EQ(app.finish(), 0) << app.errors().toStdString();
}

TEST_F(HaldruneRealWindow, AKilledRecordingLeavesAFileWithATrueHeader) {
  if (runTool({"pactl", "info"}) != 0) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  RealApp& app = start("Haldrune");
  const QString dir = startWithFolder(app);
  ASSERT_FALSE(dir.isEmpty());
  ASSERT_TRUE(app.click("BtnEnh17"));
  const QString path = dir + "/My_Simple_Recording.wav";
  ASSERT_TRUE(app.waitForFile(path));
  // Killed three seconds into the take: the file lost at most about the last second.
  QElapsedTimer since;
  since.start();
  app.waitFor([&] { return since.elapsed() >= 3000; }, 10000);
  app.kill();

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const qsizetype data = bytes.indexOf("data");
  ASSERT_GT(data, 0);
  const quint32 told = qFromLittleEndian<quint32>(bytes.constData() + data + 4);
  EXPECT_EQ(qsizetype(data + 8 + told), bytes.size()) << "the data size in the header covers the whole file";
  EXPECT_EQ(soxi("-s", path).toLongLong() * 4, qint64(told));
  EXPECT_GE(soxi("-D", path).toDouble(), 2.0);
}

}  // namespace
