// The real Plenvic on its own X server: a folder of songs added through the folder dialog, played
// through to the end of the list, the list file saved, an equaliser preset added by name.
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>

using namespace suite::test;

namespace {

class PlenvicRealWindow : public RealWindowTest {};

TEST_F(PlenvicRealWindow, AFolderPlaysToTheEndItsListIsSavedAndAPresetKept) {
  const QString folder = tempPath("music");
  QDir().mkpath(folder);
  ASSERT_TRUE(writeWav(folder + "/a.wav", sine(440, 1.0)));
  ASSERT_TRUE(writeWav(folder + "/b.wav", sine(660, 1.0)));
  writeFile(folder + "/notes.txt", "not a song");
  RealApp& app = start("Plenvic");
  const QString main = app.waitForWindow("^Plenvic v2\\.9$");
  ASSERT_FALSE(main.isEmpty());
  auto names = [&] { return app.control("List2").value_or(ProbedControl{}); };
  auto text = [&](const QString& name) { return app.control(name).value_or(ProbedControl{}).text; };
  auto editing = [&] { return app.control("CommandRemove1").value_or(ProbedControl{}).enabled; };

  ASSERT_TRUE(app.click("CommandAddFolder"));
  ASSERT_TRUE(app.answerFileDialog("^Select the folder to add to the list$", folder));
  ASSERT_TRUE(app.waitFor([&] { return names().items == QStringList({"a.wav", "b.wav"}); }))
      << names().items.join('|').toStdString();
  EXPECT_TRUE(becomes([&] { return names().value.value_or(-1); }, 0));

  // Play locks the list's editing, shows the path and the running figures; at the list's end the
  // first name is selected again, the player stops and the list unlocks.
  ASSERT_TRUE(app.click("Button1"));
  EXPECT_TRUE(app.waitFor([&] { return !editing(); }));
  EXPECT_TRUE(becomes([&] { return text("Label8"); }, QDir::toNativeSeparators(folder + "/a.wav")));
  EXPECT_TRUE(app.waitFor([&] { return text("Performed").startsWith("Performed: ") && text("LabelDuration").startsWith("Duration: "); }));
  EXPECT_TRUE(app.waitFor([&] { return names().value == 1; }, 20000));
  EXPECT_TRUE(app.waitFor([&] { return names().value == 0 && editing(); }, 20000));

  const QString list = tempPath("lists/two.m3u");
  QDir().mkpath(tempPath("lists"));
  ASSERT_TRUE(app.click("Button3"));
  ASSERT_TRUE(app.answerFileDialog("^Save As$", list));
  ASSERT_TRUE(app.waitForFile(list));
  EXPECT_EQ(fileBytes(list), (folder + "/a.wav\r\n" + folder + "/b.wav\r\n").toUtf8());

  // A band moved with the keyboard, then "Add": the preset's record holds what the slider shows.
  ASSERT_TRUE(app.click("Slider800Hz(0)"));
  app.key("Page_Down");
  int band = 0;
  ASSERT_TRUE(app.waitFor([&] {
    band = app.control("Slider800Hz(0)").value_or(ProbedControl{}).value.value_or(0);
    return band != 0;
  }));
  ASSERT_TRUE(app.click("Button9"));
  ASSERT_FALSE(app.waitForWindow("^Preset Name$").isEmpty());
  app.type("Live Room");
  app.key("Return");
  ASSERT_TRUE(app.waitWindowGone("^Preset Name$"));
  const QString presets = QDir(driveC()).filePath("PVX.dat");
  ASSERT_TRUE(app.waitForFile(presets));
  EXPECT_TRUE(fileBytes(presets).contains(QStringLiteral("\"Live Room\",0,%1,0,0,0,0,0\r\n").arg(band).toUtf8()))
      << fileBytes(presets).toStdString();
  EXPECT_TRUE(app.waitFor([&] { return app.control("Combo").value_or(ProbedControl{}).items.contains("Live Room"); }));

  ASSERT_TRUE(app.closeWindow(main));
  EXPECT_EQ(app.finish(), 0);
  EXPECT_FALSE(app.errors().contains("ERROR: AddressSanitizer")) << app.errors().toStdString();
}

}  // namespace
