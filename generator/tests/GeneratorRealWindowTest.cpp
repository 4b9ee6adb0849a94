// The real Morquel on its own X server: presets added by name through the menu bar with the
// keyboard, each followed by a message box (Save before playing) that must still appear.
#include "testsupport/RealWindow.h"

#include <QDir>

using namespace suite::test;

namespace {

class MorquelRealWindow : public RealWindowTest {};

TEST_F(MorquelRealWindow, PresetsAddedByNameThenSaveBeforePlayingSaysPlayItFirst) {
  const QString programs = ownProgramFolder();  // Presets.txt lives beside the program
  RealApp& app = start("Morquel");
  const QString main = app.waitForWindow("^Morquel$");
  ASSERT_FALSE(main.isEmpty());
  auto boxSays = [&](const QString& title, const QString& text) {
    return app.waitFor([&] { return app.boxText(title).trimmed() == text; });
  };
  const QString presets = QDir(programs).filePath("Presets.txt");

  // The first preset makes the file (Yes to the question), the second appends to it.
  for (const QString& name : {QStringLiteral("Night"), QStringLiteral("Day")}) {
    SCOPED_TRACE(name.toStdString());
    app.activate(main);
    ASSERT_TRUE(app.chooseMenu({"Add to Presets"}));
    if (name == "Night") {
      ASSERT_TRUE(boxSays("^Add to Presets$", "Make new Presets.txt file"));
      app.key("Return");
    }
    ASSERT_TRUE(boxSays("^Add to Presets$", name == "Night" ? "ENTER VORLAN NAME" : "Enter name"));
    app.type(name);
    app.key("Return");
    ASSERT_TRUE(app.waitWindowGone("^Add to Presets$"));
    EXPECT_TRUE(app.waitFor([&] { return fileBytes(presets).contains(name.toUtf8()); })) << fileBytes(presets).toStdString();

    ASSERT_TRUE(app.click("cmdSave"));
    ASSERT_TRUE(boxSays("^Save WAV$", "Play it first !")) << "no box after the name box";
    app.key("Return");
    ASSERT_TRUE(app.waitWindowGone("^Save WAV$"));
  }
  // Both presets are offered by the presets window.
  app.activate(main);
  ASSERT_TRUE(app.chooseMenu({"Presets"}));
  EXPECT_TRUE(app.waitFor([&] {
    const auto list = app.control("List1", "^Presets$");
    return list && list->items == QStringList({"Night", "Day"});
  }));

  ASSERT_TRUE(app.closeWindow(main));
  EXPECT_EQ(app.finish(), 0);
  EXPECT_FALSE(app.errors().contains("ERROR: AddressSanitizer")) << app.errors().toStdString();
}

}  // namespace
