// The real Zentova on its own X server: files added through the open dialog, the fields typed,
// a batch run from the menu, the tags read back with mutagen; and the close box's scratch files.
#include "components/soundeditor/tags/tests/TagFixtures.h"
#include "platform/core/Paths.h"
#include "testsupport/RealWindow.h"

using namespace suite::test;
using namespace tagtest;

namespace {

class ZentovaRealWindow : public RealWindowTest {};

TEST_F(ZentovaRealWindow, FilesAddedTypedAndTaggedReachEveryFile) {
  if (mutagenPython().isEmpty() || !haveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg and mutagen";
  const QString mp3 = makeAudio("mp3", tempPath("music/first.mp3"));
  const QString ogg = makeAudio("ogg", tempPath("music/second.ogg"));
  // Only the MP3 gets a track and title of its own; the Ogg file stays without, so the run must
  // name it after its file.
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, TRCK, TIT2\nt=ID3(); t.add(TRCK(encoding=3,text='3')); "
               "t.add(TIT2(encoding=3,text='Own Song')); t.save(sys.argv[1], v2_version=3)",
               {mp3});
  const QString audioBefore = audioDigest(mp3);

  RealApp& app = start("Zentova");
  ASSERT_FALSE(app.waitForWindow("^Zentova$").isEmpty());
  // The dialog is gone through once per file, so the second pass also shows that adding appends to
  // the list.
  for (const QString& file : {mp3, ogg}) {
    ASSERT_TRUE(app.chooseMenu({"&File", "Add File(s) to List"}));
    ASSERT_TRUE(app.answerFileDialog("^Open \\.\\.\\.$", file));
  }
  // The caption names the first file although second.ogg was added last, because adding ends with
  // the first row selected.
  ASSERT_FALSE(app.waitForWindow("^Zentova >>> first\\.mp3$").isEmpty());
  // While the control cannot be found this gives an empty list, so the wait tries again instead of
  // failing.
  auto rows = [&] { return app.control("lstFiles", "^Zentova").value_or(ProbedControl{}).items; };
  ASSERT_TRUE(app.waitFor([&] { return rows() == QStringList({mp3, ogg}); })) << rows().join(",").toStdString();

  const std::pair<const char*, const char*> fields[] = {
      {"txtArtist", "Real Artist"}, {"txtAlbum", "Real Album"}, {"txtGerne", "Jazz"}, {"txtYear", "2001"}};
  for (const auto& [box, text] : fields) {
    ASSERT_TRUE(app.click(box));
    // Ctrl+A in a text box selects its text (the menu item of that key waits elsewhere).
    app.type("typo");
    // The next typing replaces the selected "typo". Were the key taken by the menu, the box would
    // not end up holding just the wanted text and the wait would run out.
    app.key("ctrl+a");
    app.type(text);
    ASSERT_TRUE(app.waitFor([&] { return app.control(box, "^Zentova").value_or(ProbedControl{}).text == text; })) << box;
  }
  ASSERT_TRUE(app.chooseMenu({"&File", "Set ID Tags to ALL (Batch Mode)"}));
  // The match is exact, so a single failed file would break it by adding its count as a second
  // line.
  ASSERT_TRUE(app.waitFor([&] { return app.boxText("^Zentova$") == "Notice: batch tagging process completed."; }))
      << app.boxText("^Zentova$").toStdString();
  app.key("Return");
  // The box has to be gone before the Exit item is chosen further down.
  ASSERT_TRUE(app.waitFor([&] { return app.boxText("^Zentova$").isEmpty(); }));

  const QJsonObject id3 = mutagenRead(mp3, "id3v2").toObject()["fields"].toObject();
  EXPECT_EQ(id3["TPE1"].toString(), "Real Artist");
  EXPECT_EQ(id3["TALB"].toString(), "Real Album");
  EXPECT_EQ(id3["TCON"].toString(), "Jazz");
  EXPECT_EQ(id3["TIT2"].toString(), "Own Song");
  EXPECT_EQ(id3["TRCK"].toString(), "3");
  const QJsonObject vorbis = mutagenRead(ogg, "vorbis").toObject()["fields"].toObject();
  // Vorbis values may come as lists, while the ID3 ones above are read as plain strings.
  auto first = [](const QJsonValue& v) { return v.isArray() ? v.toArray().first().toString() : v.toString(); };
  EXPECT_EQ(first(vorbis["ARTIST"]), "Real Artist");
  EXPECT_EQ(first(vorbis["TITLE"]), "second");
  EXPECT_EQ(first(vorbis["DATE"]), "2001");
  EXPECT_EQ(audioDigest(mp3), audioBefore);

  ASSERT_TRUE(app.chooseMenu({"&File", "Exit"}));
  // The program does not quit by itself when its last window closes; the unload callback set in
  // main() ends it, so an exit code of 0 shows that Exit really unloaded the window.
  EXPECT_EQ(app.finish(), 0);
  EXPECT_FALSE(app.errors().contains("ERROR: AddressSanitizer")) << app.errors().toStdString();
}

TEST_F(ZentovaRealWindow, TheCloseBoxDeletesItsScratchFiles) {
  const QStringList names{"mixer.mp3", "temp.wav", "mine2.bmp"};
  // Planted before the start, under the same scratch paths the program itself works out.
  for (const QString& n : names) writeFile(platform::paths::scratchFile(n), "x");
  RealApp& app = start("Zentova");
  const QString main = app.waitForWindow("^Zentova$");
  ASSERT_FALSE(main.isEmpty());
  ASSERT_TRUE(app.closeWindow(main));
  // The files are checked only once the process has ended, because they are deleted while the
  // window closes.
  EXPECT_EQ(app.finish(), 0);
  for (const QString& n : names) EXPECT_FALSE(QFile::exists(platform::paths::scratchFile(n))) << n.toStdString();
}

}  // namespace
