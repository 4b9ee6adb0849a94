// The real Trellic on its own X server: a tagged MP3 loaded through the menu and its dialog, a
// box retyped and saved, the tag read back with mutagen, the audio and the picture untouched.
#include "components/soundeditor/tags/tests/TagFixtures.h"
#include "testsupport/RealWindow.h"

using namespace suite::test;
using namespace tagtest;

namespace {

class TrellicRealWindow : public RealWindowTest {};

TEST_F(TrellicRealWindow, ATitleRetypedAndSavedReachesTheFileAndNothingElseChanges) {
  if (mutagenPython().isEmpty() || !haveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg and mutagen";
  const QString mp3 = makeAudio("mp3", tempPath("music/song.mp3"));
  const QString cover = writeFile(tempPath("pics/cover.jpg"), imageBytes({60, 40}, "JPEG"));
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, APIC, TIT2, TPE1\nt = ID3()\n"
               "t.add(TIT2(encoding=3, text='Old Title'))\nt.add(TPE1(encoding=3, text='Someone'))\n"
               "t.add(APIC(encoding=3, mime='image/jpeg', desc='Front', type=3, data=open(sys.argv[2], 'rb').read()))\n"
               "t.save(sys.argv[1], v2_version=3)",
               {mp3, cover});
  const QString audioBefore = audioDigest(mp3);

  RealApp& app = start("Trellic");
  const QString main = app.waitForWindow("^Trellic$");
  ASSERT_FALSE(main.isEmpty());
  auto text = [&](const QString& name) { return app.control(name, "^Trellic$").value_or(ProbedControl{}).text; };
  ASSERT_TRUE(app.chooseMenu({"&File", "&Load sound..."}));
  ASSERT_TRUE(app.answerFileDialog("^Load a sound file$", mp3));
  ASSERT_TRUE(app.waitFor([&] { return text("TextTitle") == "Old Title"; })) << text("TextTitle").toStdString();
  EXPECT_EQ(text("TextArtist"), "Someone");
  EXPECT_EQ(text("TextSongPath"), mp3);
  EXPECT_EQ(text("ComboAvailableTags"), "ID3V2");
  EXPECT_EQ(text("LabelDisplayedPicture"), "1/1");

  ASSERT_TRUE(app.click("TextTitle"));
  app.key("ctrl+a");
  app.type("New Title");
  ASSERT_TRUE(app.waitFor([&] { return text("TextTitle") == "New Title"; }));
  ASSERT_TRUE(app.chooseMenu({"&File", "&Save modifications"}));
  ASSERT_TRUE(app.waitFor([&] { return app.boxText("^Trellic$") == "Process completed!"; })) << app.boxText("^Trellic$").toStdString();
  app.key("Return");
  ASSERT_TRUE(app.waitFor([&] { return app.boxText("^Trellic$").isEmpty(); }));

  const QJsonObject tag = mutagenRead(mp3, "id3v2").toObject();
  EXPECT_EQ(tag["fields"].toObject()["TIT2"].toString(), "New Title");
  EXPECT_EQ(tag["fields"].toObject()["TPE1"].toString(), "Someone");
  ASSERT_EQ(tag["pictures"].toArray().size(), 1);
  EXPECT_EQ(tag["pictures"].toArray()[0].toObject()["md5"].toString(), QString::fromLatin1(md5(fileBytes(cover))));
  EXPECT_EQ(audioDigest(mp3), audioBefore);

  ASSERT_TRUE(app.chooseMenu({"&File", "&Exit"}));
  EXPECT_EQ(app.finish(), 0);
  EXPECT_FALSE(app.errors().contains("ERROR: AddressSanitizer")) << app.errors().toStdString();
}

}  // namespace
