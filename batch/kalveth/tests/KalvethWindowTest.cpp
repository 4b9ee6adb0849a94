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

// The tempo dialog's number box keeps what is typed and the slider follows; Escape presses
// Cancel, Enter on the focused OK presses it.
TEST_F(KalvethWindow, TempoBoxKeepsTheTypedTextAndTheDialogKeys) {
  RealApp& app = start("Kalveth");
  const QString main = app.waitForWindow("^Kalveth$", 60000);
  ASSERT_FALSE(main.isEmpty());
  const QString dialog = "^[Tt]empo change$";
  auto text = [&] { return app.control("TextPercentage", dialog).value_or(ProbedControl{}).text; };
  auto slider = [&] { return app.control("Slider1", dialog).value_or(ProbedControl{}).value.value_or(-99999); };
  auto ticked = [&] { return app.control("Check22", "^Kalveth$").value_or(ProbedControl{}).checked == true; };

  ASSERT_TRUE(app.click("Check22"));
  ASSERT_FALSE(app.waitForWindow(dialog).isEmpty());
  ASSERT_TRUE(app.click("TextPercentage"));
  app.key("ctrl+a");
  app.type("2");
  EXPECT_TRUE(app.waitFor([&] { return text() == "2" && slider() == 200; })) << text().toStdString();
  app.type("5");
  EXPECT_TRUE(app.waitFor([&] { return text() == "25" && slider() == 2500; })) << text().toStdString();
  app.key("ctrl+a");
  app.type("12.5");
  EXPECT_TRUE(app.waitFor([&] { return text() == "12.5" && slider() == 1250; })) << text().toStdString();
  // Not a number: the text stays as typed, the slider where the last number put it.
  app.type("-");
  EXPECT_TRUE(app.waitFor([&] { return text() == "12.5-"; })) << text().toStdString();
  EXPECT_EQ(slider(), 1250);

  app.key("Escape");
  EXPECT_TRUE(app.waitWindowGone(dialog));
  EXPECT_TRUE(app.waitFor([&] { return !ticked(); }));

  app.activate(main);
  ASSERT_TRUE(app.click("Check22"));
  ASSERT_FALSE(app.waitForWindow(dialog).isEmpty());
  for (int i = 0; i < 8 && app.focusName() != "CommandOK"; ++i) {
    const QString before = app.focusName();
    app.key("Tab");
    app.waitFor([&] { return app.focusName() != before; }, 3000);
  }
  ASSERT_EQ(app.focusName(), "CommandOK");
  app.key("Return");
  EXPECT_TRUE(app.waitWindowGone(dialog));
  EXPECT_TRUE(app.waitFor(ticked));
}

// The about box opens beside the main window's menus, not at the screen's corner, with every
// label inside it; the help line takes a click and closes the box.
TEST_F(KalvethWindow, AboutBoxShowsEveryLabelInside) {
  RealApp& app = start("Kalveth");
  const QString main = app.waitForWindow("^Kalveth$", 60000);
  ASSERT_FALSE(main.isEmpty());
  ASSERT_TRUE(app.click("Button5"));
  const QString about = app.waitForWindow("^About\\.\\.\\.$");
  ASSERT_FALSE(about.isEmpty());
  ASSERT_TRUE(app.waitFor([&] { return app.control("Label4", "^About").has_value(); }));
  const QRect box = app.geometry(about);
  EXPECT_NE(box.topLeft(), QPoint(0, 0));
  for (const QString name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
    const auto label = app.control(name, "^About");
    ASSERT_TRUE(label.has_value()) << name.toStdString();
    EXPECT_TRUE(box.contains(label->rect)) << name.toStdString() << " at " << label->rect.y() << " in a box "
                                            << box.y() << "+" << box.height();
  }
  EXPECT_EQ(app.control("Label4", "^About")->text, "HELP FILES...");
  app.screenshot("about");
  ASSERT_TRUE(app.click("Label4"));
  EXPECT_TRUE(app.waitWindowGone("^About\\.\\.\\.$"));
}

}  // namespace
