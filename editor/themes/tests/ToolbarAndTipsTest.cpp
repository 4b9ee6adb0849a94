/*
 * Covers the tool tip table, the reading of two stored options and the geometry used to hide the
 * toolbars. Tips are applied by button name, either to a form's controls or through a callback.
 * The option readers turn stored text into a start-up state, and the two place functions must undo
 * each other.
 */
#include "editor/themes/ToolTips.h"
#include "editor/themes/ToolbarOptions.h"
#include "platform/ui/testing/UiTest.h"

#include <QSet>

using namespace themes;
using namespace platform::ui;

namespace {

class TipsForm : public Form {
public:
  TipsForm() : Form("TipsForm") {}
  CommandButton Button9{this, "Button9"};
  CommandButton Button14{this, "Button14"};
  CommandButton Button7{this, "Button7"};  // the "Common Functions:" title button

protected:
  void Design() override { Button14.setToolTipText("Add Marker - HotKey = M"); }
};

class ToolbarAndTipsTest : public test::UiTest {};

// A button with an entry loses its design-time text; Button7 has none and stays empty.
TEST_F(ToolbarAndTipsTest, ToolTipsReplaceTheDesignTextsByButtonName) {
  TipsForm f;
  applyToolTips(f);
  EXPECT_EQ(f.Button9.ToolTipText(), "Zoom full");
  EXPECT_EQ(f.Button14.ToolTipText(), "Set a marker at any point the cusor is at. Use for future reference. HotKey = M");
  EXPECT_EQ(f.Button7.ToolTipText(), "");
  f.Unload();
}

TEST_F(ToolbarAndTipsTest, TheTipTableCoversTheThreeRowsOnceEach) {
  QSet<QString> names;
  for (const ToolTip& t : mainToolTips()) names.insert(t.button);
  // The set drops duplicates, so equal sizes of set and table (51) prove that no button is listed
  // twice.
  EXPECT_EQ(names.size(), 19 + 22 + 10);
  EXPECT_EQ(int(mainToolTips().size()), names.size());
  QString fadeIn;
  applyToolTips([&](const QString& b, const QString& text) {
    if (b == "Button36") fadeIn = text;
    // The exception must stay inside applyToolTips, or the call would end the test.
    if (b == "Image8") throw std::runtime_error("a failing button is skipped");
  });
  EXPECT_TRUE(fadeIn.endsWith("audio file. "));
}

// Empty text counts as the default. Matching is case-sensitive, so "no" and "off" select neither
// state and give Untouched.
TEST_F(ToolbarAndTipsTest, StoredOptionsAtStartUp) {
  EXPECT_EQ(startToolbars(""), StartToolbars::Shown);
  EXPECT_EQ(startToolbars("Yes"), StartToolbars::Shown);
  EXPECT_EQ(startToolbars("No"), StartToolbars::Cover);
  EXPECT_EQ(startToolbars("no"), StartToolbars::Untouched);
  EXPECT_EQ(startIdAlert(""), StartIdAlert::On);
  EXPECT_EQ(startIdAlert("On"), StartIdAlert::On);
  EXPECT_EQ(startIdAlert("Off"), StartIdAlert::Off);
  EXPECT_EQ(startIdAlert("off"), StartIdAlert::Untouched);
}

// Covering moves the top from 720 to 0 and adds 720 to the height, 4000 to 4720; uncovering
// subtracts it again.
TEST_F(ToolbarAndTipsTest, CoveringKeepsTheBottomEdgeAndUncoveringRestores) {
  const EditorPlace covered = coveredPlace(4000);
  EXPECT_EQ(covered.top, 0);
  EXPECT_EQ(covered.top + covered.height, 720 + 4000);
  const EditorPlace back = uncoveredPlace(covered.height);
  EXPECT_EQ(back.top, 720);
  EXPECT_EQ(back.height, 4000);
}

}  // namespace
