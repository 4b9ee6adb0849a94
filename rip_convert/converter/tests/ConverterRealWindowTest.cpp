// The real converter on its own X server: files added through its dialogs, a format chosen with
// the mouse and keys, runs started with START; outputs read with soxi and ffprobe.
#include "testsupport/RealWindow.h"
#include "testsupport/Signals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace suite::test;

namespace {

// The pattern is anchored at both ends, so it matches a window titled exactly "converter". The
// second test also counts the matches: a message box carries the same title, so the count goes
// from 1 to 2 while one is open.
const QString kMain = QStringLiteral("^converter$");

class ConverterWindow : public RealWindowTest {
protected:
  // Waits up to 60 s for the window and keeps what it finds in main_, which closeByBox needs
  // later. The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns
  // a value.
  RealApp& startConverter() {
    RealApp& app = start("converter");
    main_ = app.waitForWindow(kMain, 60000);
    EXPECT_FALSE(main_.isEmpty()) << "the window did not show";
    return app;
  }
  // The close box ends the program.
  void closeByBox(RealApp& app) {
    ASSERT_TRUE(app.closeWindow(main_));
    EXPECT_EQ(app.finish(), 0);
  }
  // A control that cannot be found reads as disabled. A wait for true keeps polling until the
  // button is there, but a wait for false is also met by a missing button.
  bool startEnabled(RealApp& app) {
    auto c = app.control("CommandStart");
    return c && c->enabled;
  }
  QString startCaption(RealApp& app) {
    auto c = app.control("CommandStart");
    return c ? c->text : QString();
  }
  QString main_;
};

QString soxi(const QString& option, const QString& path) {
  QString out;
  // The line end that soxi prints is trimmed off, so the answer compares directly with text such
  // as "8" or "44100".
  runTool({"soxi", option, path}, &out);
  return out.trimmed();
}

TEST_F(ConverterWindow, AFileAddedThroughTheDialogBecomesAn8BitMonoWav) {
  const QString src = tempPath("in/tone.wav");
  ASSERT_TRUE(writeWav(src, stereoTones(440, 660, 1.0)));
  const QString out = tempPath("out");
  QDir().mkpath(out);

  RealApp& app = startConverter();
  EXPECT_TRUE(app.waitFor([&] { return !startEnabled(app); }));  // an empty list
  ASSERT_TRUE(app.click("CommandAddSong1"));
  ASSERT_TRUE(app.answerFileDialog("^Choose a sound file to add$", src));
  ASSERT_TRUE(app.waitFor([&] { return startEnabled(app); }));
  EXPECT_EQ(app.control("List1")->items, QStringList{src});

  ASSERT_TRUE(app.click("Option8bits"));
  ASSERT_TRUE(app.click("OptionMono"));
  ASSERT_TRUE(app.click("TextOutputPath"));
  app.type(out);
  ASSERT_TRUE(app.click("CommandStart"));
  ASSERT_TRUE(app.waitForFile(out + "/tone.wav"));
  // The file being there does not show that the run is over; the button's return to START does, so
  // the output is read after this.
  EXPECT_TRUE(app.waitFor([&] { return startCaption(app) == "START Automation"; }));
  EXPECT_EQ(soxi("-b", out + "/tone.wav"), "8");
  EXPECT_EQ(soxi("-c", out + "/tone.wav"), "1");
  EXPECT_EQ(soxi("-r", out + "/tone.wav"), "44100");
  app.screenshot("converted");

  closeByBox(app);
}

TEST_F(ConverterWindow, AFolderToOggBesideItsSourcesWithOneFailureReported) {
  if (!haveTool("ffprobe")) GTEST_SKIP() << "ffprobe missing";
  const QString music = QFileInfo(tempPath("music/a.wav")).absolutePath();
  ASSERT_TRUE(writeWav(music + "/a.wav", sine(440, 1.0)));
  ASSERT_TRUE(writeWav(music + "/b.wav", sine(880, 1.0)));
  // Plain text under an .mp3 name gets into the list, which is why three items are expected below,
  // but it cannot be decoded. It supplies the run's one failure.
  writeFile(music + "/c.mp3", "only words, no sound\n");

  RealApp& app = startConverter();
  ASSERT_TRUE(app.click("CommandAddFolder"));
  ASSERT_TRUE(app.answerFileDialog("^Select the folder to add to the list$", music));
  ASSERT_TRUE(app.waitFor([&] { return app.control("List1")->items.size() == 3; }));

  ASSERT_TRUE(app.click("ComboFormats"));  // the list opens; typing picks the entry
  app.type("OGG");
  app.key("Return");
  ASSERT_TRUE(app.waitFor([&] { return app.control("ComboFormats")->text == "OGG Vorbis"; }));
  EXPECT_FALSE(app.control("FrameBitsPerSample"));  // hidden for OGG

  ASSERT_TRUE(app.click("CommandStart"));
  // The run ends with one box: a file could not be converted.
  ASSERT_TRUE(app.waitFor([&] { return app.windows(kMain).size() == 2; }, 60000));
  app.screenshot("failure-reported");
  app.key("Return");
  ASSERT_TRUE(app.waitFor([&] { return app.windows(kMain).size() == 1; }));
  // No output folder was typed, so the results are looked for next to the sources.
  EXPECT_EQ(probeAudio(music + "/a.ogg").value("codec_name"), "vorbis");
  EXPECT_EQ(probeAudio(music + "/b.ogg").value("codec_name"), "vorbis");
  EXPECT_FALSE(QFile::exists(music + "/c.ogg"));
  EXPECT_EQ(startCaption(app), "START Automation");

  closeByBox(app);
}

}  // namespace
