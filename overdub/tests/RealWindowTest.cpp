// The real Prundle on its own X server, driven with clicks, pop-up menus, keys and typed paths as a
// user would; results read from the files it saves (sox), the window and the program's probe.
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace suite::test;

namespace {

class PrundleWindow : public RealWindowTest {
protected:
  // Playback goes to the silent real-time device: these scenarios read the window and the files,
  // not the sound; recording still comes from the sound server.
  RealApp& startPrundle() {
    qputenv("SUITE_AUDIO_OUTPUT", "Null");
    RealApp& app = start("Prundle");
    qunsetenv("SUITE_AUDIO_OUTPUT");
    main_ = app.waitForWindow("^Prundle$", 60000);
    EXPECT_FALSE(main_.isEmpty()) << "the main window did not show";
    EXPECT_TRUE(app.waitFor([&] { return app.control("BtnEnh20").has_value(); }));
    return app;
  }

  // Clicks a button that pops up a menu and chooses the entry.
  void popup(RealApp& app, const QString& button, const QStringList& entry) {
    app.activate(main_);
    ASSERT_TRUE(app.click(button)) << button.toStdString();
    ASSERT_TRUE(app.choosePopup(entry)) << entry.join(" > ").toStdString();
  }

  void openInto(RealApp& app, int deck, const QString& path) {
    popup(app, deck == 1 ? "BtnEnh3" : "Button4", {"Open"});
    ASSERT_TRUE(app.answerFileDialog("^Open \\.\\.\\.$", path));
    // The deck's name label shows the file's name.
    const QString label = deck == 1 ? "Label1" : "Label8", name = QFileInfo(path).fileName();
    ASSERT_TRUE(app.waitFor([&] { return text(app, label) == name; })) << text(app, label).toStdString();
  }

  // Save As through the file dialog and the save-settings window's OK.
  void saveAs(RealApp& app, int deck, const QString& path) {
    QFile::remove(path);
    popup(app, deck == 1 ? "BtnEnh3" : "Button4", {"Save As"});
    ASSERT_TRUE(app.answerFileDialog("^Save as \\.\\.\\.$", path));
    ASSERT_FALSE(app.waitForWindow("^Save As - current sample type").isEmpty());
    ASSERT_TRUE(app.click("cmdOk"));
    ASSERT_TRUE(app.waitForFile(path)) << path.toStdString();
    ASSERT_TRUE(app.waitWindowGone("^Save As - current sample type"));
  }

  bool enabled(RealApp& app, const QString& name) {
    auto c = app.control(name);
    return c && c->enabled;
  }
  QString text(RealApp& app, const QString& name) {
    auto c = app.control(name);
    return c ? c->text : QString();
  }

  // The close box closes the window, and the program ends by itself.
  void close(RealApp& app) {
    ASSERT_TRUE(app.closeWindow(main_));
    EXPECT_EQ(app.finish(60000), 0);
  }

  QString fixture(const QString& name, const Sound& s) {
    const QString p = tempPath(name);
    writeWav(p, s);
    return p;
  }
  static QString scratch() { return qEnvironmentVariable("SUITE_SCRATCH_DIR"); }

  QString main_;
};

// A deck plays from its ">" (its column locked, the time moving) until "X"; the close box ends the
// program and takes the work folders with it.
TEST_F(PrundleWindow, ADeckPlaysUntilStopAndClosingLeavesNoWorkFolders) {
  const QString wav = fixture("tone.wav", sine(440, 20.0, 44100, 2));
  RealApp& app = startPrundle();
  EXPECT_TRUE(QDir(scratch() + "/Prundle").exists());
  openInto(app, 1, wav);
  ASSERT_TRUE(app.click("BtnEnh20"));
  EXPECT_TRUE(app.waitFor([&] { return !enabled(app, "BtnEnh20") && enabled(app, "BtnEnh22"); }));
  EXPECT_FALSE(enabled(app, "BtnEnh19"));
  EXPECT_TRUE(app.waitFor([&] {
    const QString t = text(app, "TimeDisplay");
    return !t.isEmpty() && !t.startsWith("00:00:00");
  })) << text(app, "TimeDisplay").toStdString();
  ASSERT_TRUE(app.click("BtnEnh22"));
  EXPECT_TRUE(app.waitFor([&] { return enabled(app, "BtnEnh20") && enabled(app, "BtnEnh19"); }));
  ASSERT_TRUE(app.closeWindow(main_));
  // The work folders go with the window's unload, before the program ends.
  EXPECT_TRUE(app.waitFor([&] {
    for (const char* f : {"Prundle", "Prundle2", "Prundle3"})
      if (QDir(scratch() + "/" + f).exists()) return false;
    return true;
  }));
  EXPECT_EQ(app.finish(60000), 0);
}

// Deck 1's keys act whatever has the focus: Ctrl+A and Ctrl+C copy its sound, which deck 2's Edit
// pop-up pastes; Delete and deck 1's Undo button give the sound back. Both decks save it sample
// for sample. The lyrics pane loads rich text.
TEST_F(PrundleWindow, KeysClipboardUndoSaveAsAndLyrics) {
  const QString wav = fixture("tones.wav", stereoTones(440, 660, 2.0));
  const QString rtf = writeFile(tempPath("song.rtf"), "{\\rtf1\\ansi {\\b First} line\\par second line\\par}");
  RealApp& app = startPrundle();
  openInto(app, 1, wav);
  app.activate(main_);
  app.key("ctrl+a");
  app.key("ctrl+c");
  popup(app, "Button5", {"Paste"});
  const QString pasted = tempPath("pasted.wav");
  saveAs(app, 2, pasted);
  EXPECT_TRUE(soxChannel(pasted, 1) == soxChannel(wav, 1));
  EXPECT_TRUE(soxChannel(pasted, 2) == soxChannel(wav, 2));

  app.activate(main_);
  app.key("ctrl+a");
  app.key("Delete");
  ASSERT_TRUE(app.click("BtnEnh12"));  // Undo
  const QString back = tempPath("back.wav");
  saveAs(app, 1, back);
  EXPECT_TRUE(soxChannel(back, 1) == soxChannel(wav, 1));
  EXPECT_TRUE(soxChannel(back, 2) == soxChannel(wav, 2));

  popup(app, "Button1", {"Load Lyrics File"});
  ASSERT_TRUE(app.answerFileDialog("^Open \\.\\.\\.$", rtf));
  EXPECT_TRUE(app.waitFor([&] { return text(app, "Rich") == "First line\nsecond line"; })) << text(app, "Rich").toStdString();
  close(app);
}

// Deck 1's "Amplify -" window at its default scales the sound by 0.55; deck 2 is not touched.
TEST_F(PrundleWindow, AmplifyDownFromTheEffectsMenu) {
  const QString wav = fixture("tone.wav", sine(440, 1.0, 44100, 2, 0.5));
  RealApp& app = startPrundle();
  openInto(app, 1, wav);
  popup(app, "BtnEnh6", {"Amplify -"});
  ASSERT_FALSE(app.waitForWindow("^Amplify - Effect setting\\.\\.\\.$").isEmpty());
  EXPECT_TRUE(becomes([&] { return text(app, "Text1"); }, QString("45")));
  ASSERT_TRUE(app.click("Command1"));
  ASSERT_TRUE(app.waitWindowGone("^Amplify - Effect setting"));
  const QString out = tempPath("quieter.wav");
  saveAs(app, 1, out);
  EXPECT_NEAR(soxPeak(out), 0.5 * 0.55, 0.01);
  close(app);
}

// "O" on an empty deck 2 records from the sound server's default source until its "X".
TEST_F(PrundleWindow, Deck2RecordsUntilItsStop) {
  if (qEnvironmentVariable("PULSE_SERVER").isEmpty()) GTEST_SKIP() << "no sound server (scripts/pulse-session)";
  RealApp& app = startPrundle();
  ASSERT_TRUE(app.click("Button23"));
  EXPECT_TRUE(app.waitFor([&] {
    const QString t = text(app, "TimeDisplay2");
    return !t.isEmpty() && !t.startsWith("00:00:00");
  })) << text(app, "TimeDisplay2").toStdString();
  EXPECT_TRUE(enabled(app, "Button21"));  // deck 2 keeps its buttons
  ASSERT_TRUE(app.click("Button24"));
  const QString take = tempPath("take.wav");
  saveAs(app, 2, take);
  EXPECT_GE(soxSeconds(take), 1.0);
  close(app);
}

}  // namespace
