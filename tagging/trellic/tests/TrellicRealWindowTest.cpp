// The real Trellic on its own X server: a tagged MP3 loaded through the menu and its dialog, a
// box retyped and saved, the tag read back with mutagen, the audio and the picture untouched; a
// WMA saved the same way gains no attribute nobody set.
#include "components/soundeditor/tags/tests/TagFixtures.h"
#include "testsupport/RealWindow.h"

using namespace suite::test;
using namespace tagtest;

namespace {

class TrellicRealWindow : public RealWindowTest {
protected:
  // Retypes the title box, saves and confirms the completion box.
  void retitleAndSave(RealApp& app, const QString& title) {
    // A control that is not found reads as a default ProbedControl, so the polling below goes on
    // instead of failing on a missing value.
    auto text = [&] { return app.control("TextTitle", "^Trellic$").value_or(ProbedControl{}).text; };
    ASSERT_TRUE(app.click("TextTitle"));
    // Selecting everything first makes the typed text replace the old title instead of joining it.
    app.key("ctrl+a");
    app.type(title);
    // The keys reach a separate program, so the menu must wait until the whole title is in the
    // box; otherwise the save could take a half-typed one.
    ASSERT_TRUE(app.waitFor([&] { return text() == title; }));
    ASSERT_TRUE(app.chooseMenu({"&File", "&Save modifications"}));
    ASSERT_TRUE(app.waitFor([&] { return app.boxText("^Trellic$") == "Process completed!"; }))
        << app.boxText("^Trellic$").toStdString();
    app.key("Return");
    // The completion box has to be gone before the caller uses the menu again.
    ASSERT_TRUE(app.waitFor([&] { return app.boxText("^Trellic$").isEmpty(); }));
  }
};

TEST_F(TrellicRealWindow, ATitleRetypedAndSavedReachesTheFileAndNothingElseChanges) {
  if (mutagenPython().isEmpty() || !haveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg and mutagen";
  const QString mp3 = makeAudio("mp3", tempPath("music/song.mp3"));
  const QString cover = writeFile(tempPath("pics/cover.jpg"), imageBytes({60, 40}, "JPEG"));
  // The artist and the picture are never edited by the test; they are there to show that a save
  // carries them over. The script gets the MP3 as argv[1] and the cover as argv[2].
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, APIC, TIT2, TPE1\nt = ID3()\n"
               "t.add(TIT2(encoding=3, text='Old Title'))\nt.add(TPE1(encoding=3, text='Someone'))\n"
               "t.add(APIC(encoding=3, mime='image/jpeg', desc='Front', type=3, data=open(sys.argv[2], 'rb').read()))\n"
               "t.save(sys.argv[1], v2_version=3)",
               {mp3, cover});
  // Taken after mutagen has written its tag and before the program starts, so a difference at the
  // end can only come from the program.
  const QString audioBefore = audioDigest(mp3);

  RealApp& app = start("Trellic");
  const QString main = app.waitForWindow("^Trellic$");
  ASSERT_FALSE(main.isEmpty());
  auto text = [&](const QString& name) { return app.control(name, "^Trellic$").value_or(ProbedControl{}).text; };
  ASSERT_TRUE(app.chooseMenu({"&File", "&Load sound..."}));
  ASSERT_TRUE(app.answerFileDialog("^Load a sound file$", mp3));
  // The title serves as the sign that the load has happened; the other controls are then polled
  // too, as they may be filled a moment later.
  ASSERT_TRUE(app.waitFor([&] { return text("TextTitle") == "Old Title"; })) << text("TextTitle").toStdString();
  EXPECT_TRUE(becomes([&] { return text("TextArtist"); }, QString("Someone")));
  EXPECT_TRUE(becomes([&] { return text("TextSongPath"); }, mp3));
  EXPECT_TRUE(becomes([&] { return text("ComboAvailableTags"); }, QString("ID3V2")));
  EXPECT_TRUE(becomes([&] { return text("LabelDisplayedPicture"); }, QString("1/1")));

  // An ASSERT inside the helper leaves only the helper. This wrapper ends the test as well, so the
  // file is not checked after a save that failed.
  ASSERT_NO_FATAL_FAILURE(retitleAndSave(app, "New Title"));

  const QJsonObject tag = mutagenRead(mp3, "id3v2").toObject();
  EXPECT_EQ(tag["fields"].toObject()["TIT2"].toString(), "New Title");
  EXPECT_EQ(tag["fields"].toObject()["TPE1"].toString(), "Someone");
  ASSERT_EQ(tag["pictures"].toArray().size(), 1);
  // Comparing digests shows that the picture's bytes were carried over unchanged, not merely that
  // some picture is left.
  EXPECT_EQ(tag["pictures"].toArray()[0].toObject()["md5"].toString(), QString::fromLatin1(md5(fileBytes(cover))));
  EXPECT_EQ(audioDigest(mp3), audioBefore);

  ASSERT_TRUE(app.chooseMenu({"&File", "&Exit"}));
  EXPECT_EQ(app.finish(), 0);
  // In a build with AddressSanitizer a memory error is reported in the error output, and this
  // makes it fail the test.
  EXPECT_FALSE(app.errors().contains("ERROR: AddressSanitizer")) << app.errors().toStdString();
}

// Saving a WMA writes what the boxes hold and what the file had, and no empty attribute besides.
TEST_F(TrellicRealWindow, AWmaSavedGainsNoAttributeNobodySet) {
  if (mutagenPython().isEmpty() || !haveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg and mutagen";
  const QString wma = makeAudio("wma", tempPath("music/song.wma"));
  // Only the title and the album are set here, so any of the attributes checked at the end must
  // have been added by the save.
  mutagenWrite("import sys\nfrom mutagen.asf import ASF, ASFUnicodeAttribute\nf = ASF(sys.argv[1])\n"
               "f['Title'] = [ASFUnicodeAttribute('Old Title')]\nf['WM/AlbumTitle'] = [ASFUnicodeAttribute('Album')]\nf.save()",
               {wma});
  RealApp& app = start("Trellic");
  ASSERT_FALSE(app.waitForWindow("^Trellic$").isEmpty());
  auto text = [&](const QString& name) { return app.control(name, "^Trellic$").value_or(ProbedControl{}).text; };
  ASSERT_TRUE(app.chooseMenu({"&File", "&Load sound..."}));
  ASSERT_TRUE(app.answerFileDialog("^Load a sound file$", wma));
  ASSERT_TRUE(app.waitFor([&] { return text("TextTitle") == "Old Title"; })) << text("TextTitle").toStdString();
  ASSERT_NO_FATAL_FAILURE(retitleAndSave(app, "New Title"));

  const QJsonObject fields = mutagenRead(wma, "asf").toObject()["fields"].toObject();
  EXPECT_EQ(fields["Title"].toArray()[0].toString(), "New Title");
  // The album was loaded into its box and never edited, so it must come back as it was.
  EXPECT_EQ(fields["WM/AlbumTitle"].toArray()[0].toString(), "Album");
  // The check is for absence, not for an empty value: an attribute written with an empty text
  // would fail it.
  for (const char* unset : {"Rating", "Description", "Copyright", "Author"})
    EXPECT_FALSE(fields.contains(unset)) << unset << " in " << QJsonDocument(fields).toJson().toStdString();
  ASSERT_TRUE(app.chooseMenu({"&File", "&Exit"}));
  EXPECT_EQ(app.finish(), 0);
}

}  // namespace
