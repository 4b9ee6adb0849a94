// The real Orsinade on its own X server, moved, folded and quit with the mouse as a user would.
#include "testsupport/RealWindow.h"

using namespace suite::test;

namespace {

const QString kMain = QStringLiteral("^Orsinade Tune Player$");

class OrsinadeWindow : public RealWindowTest {};

TEST_F(OrsinadeWindow, DragByTheTitleStripFoldAndQuit) {
  RealApp& app = start("Orsinade");
  const QString w = app.waitForWindow(kMain, 60000);
  ASSERT_FALSE(w.isEmpty()) << app.errors().toStdString();
  ASSERT_TRUE(app.waitFor([&] { return app.control("Label1").has_value(); }));
  const QRect before = app.geometry(w);
  EXPECT_EQ(before.height(), 9240 / 15);

  // The right button moves nothing; the left one drags the whole window.
  const QPoint grip = app.control("Label1")->rect.center();
  app.drag(grip, grip + QPoint(80, 50), 3);
  EXPECT_EQ(app.geometry(w).topLeft(), before.topLeft());
  app.drag(grip, grip + QPoint(80, 50), 1);
  EXPECT_TRUE(app.waitFor([&] { return app.geometry(w).topLeft() == before.topLeft() + QPoint(80, 50); }))
      << "at " << app.geometry(w).x() << "," << app.geometry(w).y();
  app.screenshot("moved");

  // "-" folds it to the decks' top rows, "+" unfolds it to 9315 twips.
  ASSERT_TRUE(app.click("Button4"));
  EXPECT_TRUE(app.waitFor([&] { return app.geometry(w).height() == 3740 / 15; })) << app.geometry(w).height();
  EXPECT_EQ(app.control("Button4")->text, "+");
  app.screenshot("compact");
  ASSERT_TRUE(app.click("Button4"));
  EXPECT_TRUE(app.waitFor([&] { return app.geometry(w).height() == 9315 / 15; })) << app.geometry(w).height();
  EXPECT_TRUE(app.control("PlayList1").has_value());

  ASSERT_TRUE(app.click("Button1"));
  EXPECT_EQ(app.finish(), 0);
}

}  // namespace
