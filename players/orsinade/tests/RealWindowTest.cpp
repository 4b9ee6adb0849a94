// The real Orsinade on its own X server, moved, folded, loaded, faded and quit with the mouse and
// keys as a user would.
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QFile>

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
  EXPECT_TRUE(becomes([&] { return app.control("Button4").value_or(ProbedControl{}).text; }, QString("+")));
  app.screenshot("compact");
  ASSERT_TRUE(app.click("Button4"));
  EXPECT_TRUE(app.waitFor([&] { return app.geometry(w).height() == 9315 / 15; })) << app.geometry(w).height();
  EXPECT_TRUE(app.waitFor([&] { return app.control("PlayList1").has_value(); }));

  ASSERT_TRUE(app.click("Button1"));
  EXPECT_EQ(app.finish(), 0);
}

TEST_F(OrsinadeWindow, LoadTwoSongsIntoTheDecksAndFadeFromAToB) {
  const QString a = tempPath("music/a.wav"), b = tempPath("music/b.wav"), list = tempPath("music/two.m3u");
  ASSERT_TRUE(writeWav(a, sine(440, 12)));
  ASSERT_TRUE(writeWav(b, sine(660, 12)));
  {
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((a + "\n" + b + "\n").toUtf8());
  }
  RealApp& app = start("Orsinade");
  const QString w = app.waitForWindow(kMain, 60000);
  ASSERT_FALSE(w.isEmpty()) << app.errors().toStdString();
  auto text = [&](const QString& name) {
    auto c = app.control(name);
    return c ? c->text : QString();
  };
  auto value = [&](const QString& name) {
    auto c = app.control(name);
    return c && c->value ? *c->value : -1;
  };

  // Load List: the open dialog, the path typed, Enter.
  ASSERT_TRUE(app.click("BtnList1Load"));
  ASSERT_TRUE(app.answerFileDialog("^Open", list));
  app.activate(w);

  // Line 0 is selected after the load: into deck A; the next line by key into deck B.
  ASSERT_TRUE(app.click("BtnLoadDeckA"));
  EXPECT_TRUE(app.waitFor([&] { return text("Label10") == "a"; })) << text("Label10").toStdString();
  const QRect list1 = app.control("PlayList1")->rect;
  app.clickAt(list1.topLeft() + QPoint(20, 8));
  app.key("Down");
  ASSERT_TRUE(app.click("BtnLoadDeckB"));
  EXPECT_TRUE(app.waitFor([&] { return text("Label10b") == "b"; })) << text("Label10b").toStdString();

  // The shortest fade (Home on the fade slider), deck A playing, then Fade Now.
  ASSERT_TRUE(app.click("GSlider17"));
  app.key("Home");
  EXPECT_TRUE(app.waitFor([&] { return value("GSlider17") == 5; })) << value("GSlider17");
  ASSERT_TRUE(app.click("BtnPlay1"));
  EXPECT_TRUE(app.waitFor([&] { return text("Label8") != "0%"; }));
  ASSERT_TRUE(app.click("BtnStartFading"));
  // Half-way both decks play and the sliders show the volumes heard.
  bool between = false;
  EXPECT_TRUE(app.waitFor([&] {
    const int va = value("GSlider_Vol1"), vb = value("GSlider_Vol2");
    between = between || (va > 5 && va < 95 && vb > 5 && vb < 95);
    return between;
  }));
  // Deck B's percentage follows on the window's next position tick.
  EXPECT_TRUE(app.waitFor([&] { return text("Label8b") != "0%"; })) << text("Label8b").toStdString();
  app.screenshot("fading");
  // Then deck A stops with its volume back, and deck B plays on at full volume.
  EXPECT_TRUE(app.waitFor([&] { return value("GSlider_Vol1") == 100 && value("GSlider_Vol2") == 100; }, 15000));
  EXPECT_TRUE(app.waitFor([&] { return text("Label8") == "0%"; }));
  EXPECT_TRUE(app.waitFor([&] { return text("Label8b") != "0%"; })) << "deck B's position is back at 0%";
  app.screenshot("faded");

  ASSERT_TRUE(app.click("Button1"));
  EXPECT_EQ(app.finish(), 0);
}

}  // namespace
