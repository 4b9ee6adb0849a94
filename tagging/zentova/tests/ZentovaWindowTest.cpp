// The batch tagger's window driven as a user would: files added through the dialog and by drops,
// each file's track and title read into the title list, removal and the timer's caption, Clear,
// the cover drop, the help boxes, runs over every kind read back with mutagen, and closing.
#include "components/soundeditor/tags/tests/TagFixtures.h"
#include "platform/core/Paths.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/testing/UiTest.h"
#include "tagging/zentova/BatchTagger.h"
#include "shared/frnAbout.h"
#include "tagging/zentova/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

using namespace platform::ui;
using namespace zentova;
using namespace tagtest;

namespace {

class ZentovaWindow : public test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    if (mutagenPython().isEmpty() || !suite::test::haveTool("ffmpeg")) GTEST_SKIP() << "needs ffmpeg and mutagen";
    App::setTitle("Zentova");
    frmMain->Load();
  }
  frmMainForm& f() { return *frmMain; }
  QString audio(const QString& name) {
    const QString path = makeAudio(QFileInfo(name).suffix().toLower(), tempPath("music/" + name));
    EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    return path;
  }
  QString picture(const QString& name) {
    return suite::test::writeFile(tempPath("pics/" + name), imageBytes({32, 24}, "JPEG", Qt::red));
  }
  // "Add File(s) to List" with these files chosen in one folder.
  void add(const QStringList& paths) {
    script().answerOpen(paths);
    f().mnuadd.choose();
  }
  QStringList column(ListView& list) {
    QStringList out;
    for (int i = 1; i <= list.ItemCount(); ++i) out << list.Item(i).Text();
    return out;
  }
  void tag7Song(const QString& mp3) {
    mutagenWrite("import sys\nfrom mutagen.id3 import ID3, TRCK, TIT2\nt=ID3(); t.add(TRCK(encoding=3,text='7')); "
                 "t.add(TIT2(encoding=3,text='Song')); t.save(sys.argv[1], v2_version=3)",
                 {mp3});
  }
  QString field(const QJsonObject& o, const QString& name) {
    const QJsonValue v = o["fields"].toObject()[name];
    return v.isArray() ? v.toArray().first().toString() : v.toString();
  }
  void typeFields(const QString& artist, const QString& album, const QString& genre, const QString& year) {
    f().txtArtist.setText(artist);
    f().txtAlbum.setText(album);
    f().txtGerne.setText(genre);
    f().txtYear.setText(year);
  }
};

// The window as it opens: texts as written, nothing cut, the kept values out of sight.
TEST_F(ZentovaWindow, OpensWithItsTextsAndNothingCut) {
  f().Show();
  EXPECT_EQ(f().Caption(), "Zentova");
  EXPECT_EQ(f().Label9.Caption(), "Files to Perform Function to:");
  EXPECT_EQ(f().Label16.Caption(), "Drag && Drop Image below:");
  EXPECT_EQ(f().Text3.Text(), "will be dervived from the file name");
  EXPECT_FALSE(f().Text3.Enabled());
  EXPECT_EQ(f().lstFiles.ColumnText(1), "File Path");
  EXPECT_EQ(f().ScaleWidth(), 8925);
  EXPECT_EQ(f().ScaleHeight(), 5100);
  for (Control* hidden : std::initializer_list<Control*>{&f().lstTitle, &f().Text2, &f().txtTittle, &f().ProgressBar1})
    EXPECT_FALSE(hidden->Visible()) << hidden->Name().toStdString();
  EXPECT_TRUE(textsThatDoNotFit(f().window()).isEmpty()) << textsThatDoNotFit(f().window()).join("; ").toStdString();
}

// Each file's entry comes from its own tags; the first rows end selected and named in the caption.
TEST_F(ZentovaWindow, AddingFilesReadsEachOwnTrackAndTitle) {
  const QString a = audio("a.mp3"), b = audio("b.mp3"), c = audio("c.mp3");
  tag7Song(b);
  add({a, b, c});
  EXPECT_EQ(column(f().lstFiles), QStringList({a, b, c}));
  EXPECT_EQ(column(f().lstTitle), QStringList({":", "7:Song", ":"}));
  EXPECT_EQ(frmMainForm::selectedRow(f().lstFiles), 1);
  EXPECT_EQ(frmMainForm::selectedRow(f().lstTitle), 1);
  EXPECT_EQ(f().Caption(), "Zentova >>> a.mp3");
  EXPECT_TRUE(f().Image1.HasPicture()) << "a file without ID3v2 tags shows the placeholder";

  // Adding more appends and rebuilds every entry; a cancelled dialog adds nothing.
  const QString d = audio("d.mp3");
  add({d});
  EXPECT_EQ(column(f().lstTitle), QStringList({":", "7:Song", ":", ":"}));
  script().cancelFile();
  f().mnuadd.choose();
  EXPECT_EQ(f().lstFiles.ItemCount(), 4);
}

// Drops: exactly "mp3", "wma", "ogg" or "lac" at the end, case as written.
TEST_F(ZentovaWindow, DropsTakeOnlyTheFourEndings) {
  struct Case {
    QStringList dropped;
    QStringList taken;
  } cases[] = {{{"/m/a.MP3"}, {}}, {{"/m/a.flac"}, {"/m/a.flac"}}, {{"/m/a.mp3", "/m/b.txt"}, {"/m/a.mp3"}},
               {{"/m/x.wma", "/m/y.ogg", "/m/z.aac"}, {"/m/x.wma", "/m/y.ogg"}}};
  for (const Case& c : cases) {
    f().mnuClear.choose();
    f().lstFiles.OLEDragDrop(c.dropped);
    EXPECT_EQ(column(f().lstFiles), c.taken) << c.dropped.join(",").toStdString();
    EXPECT_EQ(f().lstTitle.ItemCount(), c.taken.size()) << "an entry per row, even for a file that cannot be read";
  }
}

// Removing the last file empties both lists; the timer puts the bare caption back within 3 s.
TEST_F(ZentovaWindow, RemovingTheLastFileAndTheTimersCaption) {
  const QString a = audio("a.mp3"), b = audio("b.mp3");
  tag7Song(b);
  add({a, b});
  // The second row clicked: that is the row removed.
  frmMainForm::selectRow(f().lstFiles, 2);
  f().lstFiles_Click();
  EXPECT_EQ(f().Caption(), "Zentova >>> b.mp3");
  f().mnuRemove.choose();
  EXPECT_EQ(column(f().lstFiles), QStringList({a}));
  EXPECT_EQ(column(f().lstTitle), QStringList({":"}));
  f().mnuRemove.choose();
  EXPECT_EQ(f().lstFiles.ItemCount(), 0);
  EXPECT_EQ(f().lstTitle.ItemCount(), 0);
  EXPECT_EQ(f().Caption(), "Zentova >>> a.mp3") << "removal itself leaves the caption";
  TestClock::advance(3000);
  EXPECT_EQ(f().Label14.Caption(), "0");
  EXPECT_EQ(f().Caption(), "Zentova");
  f().mnuRemove.choose();  // nothing left to remove: nothing happens
}

// Clear the List empties the lists and fields but leaves List2's text; Clear empties the cover.
TEST_F(ZentovaWindow, ClearStepsAndTheCoverDrop) {
  const QString jpg = picture("cover.jpg");
  add({audio("a.mp3")});
  f().List2_OLEDragDrop({jpg});
  EXPECT_EQ(f().Text2.Text(), jpg);
  EXPECT_EQ(f().List2.List(0), jpg);
  typeFields("A", "B", "C", "1999");
  f().mnuClear.choose();
  EXPECT_EQ(f().lstFiles.ItemCount(), 0);
  EXPECT_EQ(f().Text2.Text(), "");
  EXPECT_EQ(f().txtArtist.Text(), "");
  EXPECT_EQ(f().List2.List(0), jpg) << "Clear the List keeps List2's text";

  f().List2_OLEDragDrop({jpg});
  typeFields("A", "B", "C", "1999");
  f().Button8.Click();
  EXPECT_EQ(f().Text2.Text(), "");
  EXPECT_EQ(f().List2.ListCount(), 0);
  EXPECT_EQ(f().txtYear.Text(), "");
  EXPECT_FALSE(f().Image1.HasPicture());

  // A text file is no cover: the message, no path, the picture on view kept.
  f().List2_OLEDragDrop({jpg});
  const QString text = suite::test::writeFile(tempPath("pics/notes.txt"), "just text");
  script().answerMsgBox(vbOK);
  f().List2_OLEDragDrop({text});
  EXPECT_EQ(script().last().text, "Oooops... wrong format?\r\n\r\n Will accept BMP, JPG and GIF format only.");
  EXPECT_EQ(f().Text2.Text(), "");
  EXPECT_EQ(f().List2.ListCount(), 0);
  EXPECT_TRUE(f().Image1.HasPicture());
}

// A run over the four kinds through the menus: each file its own title and track, the shared
// values, one cover; unknown kinds skipped silently, a read-only file counted in the end message.
TEST_F(ZentovaWindow, BatchRunWritesEveryFileAndCountsTheOnesItCannot) {
  const QString mp3 = audio("one.mp3"), wma = audio("two.wma"), ogg = audio("three.ogg"), flac = audio("x.flac");
  const QString odd = audio("song.Mp3"), locked = audio("locked.mp3");
  const QString aac = suite::test::writeFile(tempPath("music/song.aac"), "not audio we write");
  mutagenWrite("import sys\nfrom mutagen.id3 import ID3, TRCK, TIT2, APIC\nt=ID3(); t.add(TRCK(encoding=3,text='5')); "
               "t.add(TIT2(encoding=3,text='Live: Part 1'));\n"
               "t.add(APIC(encoding=3,mime='image/png',desc='old',type=3,data=b'old'))\nt.save(sys.argv[1], v2_version=3)",
               {mp3});
  mutagenWrite("import sys, mutagen\nf=mutagen.File(sys.argv[1]); f['TITLE']='Ogg own'; f.save()", {ogg});
  QFile::setPermissions(locked, QFile::ReadOwner);
  const QByteArray lockedBefore = suite::test::fileBytes(locked);
  const QStringList files{mp3, wma, ogg, flac, odd};
  QMap<QString, QString> digests;
  for (const QString& p : files) digests[p] = audioDigest(p);

  f().lstFiles.OLEDragDrop({mp3, wma, ogg, flac});
  add({odd, aac, locked});
  EXPECT_EQ(f().lstFiles.ItemCount(), 7);
  const QString jpg = picture("cover.jpg");
  f().List2_OLEDragDrop({jpg});
  typeFields("Artist", "Album", "Rock", "1999");

  for (int run = 0; run < 2; ++run) {
    script().answerMsgBox(vbOK);
    f().mnuSet2All.choose();
    EXPECT_EQ(script().last().text, "Notice: batch tagging process completed.\r\n1 file(s) could not be tagged.");
  }
  EXPECT_EQ(frmMainForm::selectedRow(f().lstFiles), 1);
  EXPECT_EQ(frmMainForm::selectedRow(f().lstTitle), 7) << "the last file stays the current one";

  const QJsonObject id3 = mutagenRead(mp3, "id3v2").toObject();
  for (auto [frame, want] : {std::pair{"TPE1", "Artist"}, {"TALB", "Album"}, {"TCON", "Rock"}, {"TYER", "1999"},
                             {"TIT2", "Live: Part 1"}, {"TRCK", "5"}})
    EXPECT_EQ(field(id3, frame), want) << frame;
  const QJsonArray pics = id3["pictures"].toArray();
  ASSERT_EQ(pics.size(), 1) << "the dropped cover in place of the old picture";
  EXPECT_EQ(pics[0]["md5"].toString(), QString(md5(suite::test::fileBytes(jpg))));

  const QJsonObject asf = mutagenRead(wma, "asf").toObject();
  EXPECT_EQ(field(asf, "Author"), "Artist");
  EXPECT_EQ(field(asf, "Title"), "two");
  const QJsonObject vorbis = mutagenRead(ogg, "vorbis").toObject();
  EXPECT_EQ(field(vorbis, "TITLE"), "Ogg own");
  EXPECT_EQ(field(vorbis, "GENRE"), "Rock");
  EXPECT_TRUE(vorbis["pictures"].toArray().isEmpty());
  const QJsonObject fl = mutagenRead(flac, "vorbis").toObject();
  EXPECT_EQ(field(fl, "TITLE"), "x.");
  EXPECT_EQ(field(fl, "COMMENT"), kComment);
  EXPECT_FALSE(fl["fields"].toObject().contains("TRACKNUMBER"));
  EXPECT_EQ(fl["pictures"].toArray().size(), 1);
  EXPECT_EQ(field(mutagenRead(odd, "id3v2").toObject(), "TIT2"), "song");
  EXPECT_EQ(suite::test::fileBytes(aac), "not audio we write");
  EXPECT_EQ(suite::test::fileBytes(locked), lockedBefore);
  for (const QString& p : files) EXPECT_EQ(audioDigest(p), digests[p]) << p.toStdString();
}

// "Set ID Tags to SELECTED" writes the current file: after a run the last one, after a click that row.
TEST_F(ZentovaWindow, SetToSelectedWritesTheCurrentFile) {
  script().answerMsgBox(vbOK);
  f().mnuSet4Selected.choose();
  EXPECT_EQ(script().last().text, "ERROR: there is no file selected!");
  script().answerMsgBox(vbOK);
  f().mnuSet2All.choose();
  EXPECT_EQ(script().last().text, "ERROR: there are no files loaded!");

  const QString a = audio("a.mp3"), b = audio("b.mp3");
  add({a, b});
  script().answerMsgBox(vbOK);
  f().mnuSet2All.choose();
  f().txtArtist.setText("Later");
  f().mnuSet4Selected.choose();
  EXPECT_EQ(field(mutagenRead(b, "id3v2").toObject(), "TPE1"), "Later");
  EXPECT_EQ(field(mutagenRead(a, "id3v2").toObject(), "TPE1"), "");

  frmMainForm::selectRow(f().lstFiles, 1);
  f().lstFiles_Click();
  f().txtArtist.setText("First");
  f().mnuSet4Selected.choose();
  EXPECT_EQ(field(mutagenRead(a, "id3v2").toObject(), "TPE1"), "First");
  EXPECT_EQ(field(mutagenRead(b, "id3v2").toObject(), "TPE1"), "Later");
  f().txtArtist.setText("");  // an empty Artist removes the frame
  f().mnuSet4Selected.choose();
  EXPECT_FALSE(mutagenRead(a, "id3v2").toObject()["fields"].toObject().contains("TPE1"));

  // A file deleted after it was added is said, not passed over.
  QFile::remove(a);
  script().answerMsgBox(vbOK);
  f().mnuSet4Selected.choose();
  EXPECT_EQ(script().last().text, "ERROR: " + a + " could not be tagged.");
}

// The help boxes say their lines, and the focus goes back to the file list.
TEST_F(ZentovaWindow, HelpBoxesAndPages) {
  script().answerMsgBox(vbOK);
  f().Button13.Click();
  EXPECT_EQ(script().last().text.split("\r\n"),
            QStringList({"Info...",
                         "You have the option to add files to the list by the 'drag and drop' method or using the "
                         "'FILE > Add Files(s) to List' menu item.",
                         "", "This software supports import of 'MP3', 'OGG', 'WMA' and/ or 'FLAC' Audio files."}));
  EXPECT_EQ(script().last().title, "Zentova");
  script().answerMsgBox(vbOK);
  f().Button3.Click();
  const QStringList lines = script().last().text.split("\r\n");
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[1], "This will open up your default web browser to the 'Goggle Image Serach' page.");
  EXPECT_EQ(lines[8], "* the image will be shown in the 'cover art' picture box and used as the 'cover art ID tag' for "
                      "your list of files loaded.");

  f().mnuAbout.choose();
  EXPECT_TRUE(frnAbout->Visible());

  // Pages come from settings only: unset opens nothing, set opens that address if it is a web one.
  f().Button11.Click();
  f().mnuSupport.choose();
  for (const char* bad : {"file:///bin/sh", "javascript:alert(1)", "search.html"}) {
    platform::SettingsStore::instance().setValue(kSettingsKey, "ImageSearchAddress", {platform::SettingsStore::String, bad});
    platform::SettingsStore::instance().setValue(kSettingsKey, "SupportAddress", {platform::SettingsStore::String, bad});
    f().Button11.Click();
    f().mnuSupport.choose();
  }
  EXPECT_TRUE(StartLog::entries().empty());
  platform::SettingsStore::instance().setValue(kSettingsKey, "ImageSearchAddress",
                                               {platform::SettingsStore::String, "https://images.example.org/"});
  f().Button11.Click();
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_EQ(StartLog::entries()[0].address, "https://images.example.org/");
}

// The close box deletes its three scratch files in the scratch folder only; Exit deletes nothing.
TEST_F(ZentovaWindow, CloseBoxDeletesScratchFilesExitDoesNot) {
  const QStringList names{"mixer.mp3", "temp.wav", "mine2.bmp"};
  auto plant = [&] {
    for (const QString& n : names) suite::test::writeFile(platform::paths::scratchFile(n), "x");
  };
  const QString elsewhere = suite::test::writeFile(tempPath("C/mixer.mp3"), "keep");
  plant();
  f().mnuExit.choose();
  EXPECT_FALSE(f().Loaded());
  for (const QString& n : names) EXPECT_TRUE(QFile::exists(platform::paths::scratchFile(n))) << n.toStdString();

  f().Show();
  f().window()->close();
  EXPECT_FALSE(f().Loaded());
  for (const QString& n : names) EXPECT_FALSE(QFile::exists(platform::paths::scratchFile(n))) << n.toStdString();
  EXPECT_TRUE(QFile::exists(elsewhere));
}

// Ctrl+C copies in a text box and clears the list elsewhere; Ctrl+A selects the text there.
TEST_F(ZentovaWindow, EditKeysStayWithTextBoxes) {
  add({audio("a.mp3")});
  f().Show();
  QApplication::setActiveWindow(f().window());  // focus moves as on a desktop
  f().txtArtist.setText("Copied Artist");
  f().txtArtist.SetFocus();
  ASSERT_EQ(QApplication::focusWidget(), f().txtArtist.widget());
  f().txtArtist.setSelStart(0);
  f().txtArtist.setSelLength(6);
  f().sendKey('C', vbCtrlMask, &f().txtArtist);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Copied");
  EXPECT_EQ(f().lstFiles.ItemCount(), 1) << "Ctrl+C in a text box does not clear the list";
  f().sendKey('A', vbCtrlMask, &f().txtArtist);
  EXPECT_EQ(f().txtArtist.SelLength(), 13) << "Ctrl+A selects the text, it opens no dialog";

  f().lstFiles.SetFocus();
  EXPECT_EQ(f().mnuClear.Shortcut(), "Ctrl+C") << "the menus take their keys back";
  f().sendKey('C', vbCtrlMask, &f().lstFiles);
  EXPECT_EQ(f().lstFiles.ItemCount(), 0);
}

// Play loads the selected file with the progress bar following, a click on a row stops it; an
// empty list and a file that cannot be loaded say so.
TEST_F(ZentovaWindow, PlayAndItsMessages) {
  const QString mp3 = audio("play.mp3");
  add({mp3});
  f().mnuPlay.choose();
  EXPECT_EQ(f().ActiveSoundEditor1.PlayerStatus(), 1);
  EXPECT_EQ(f().ProgressBar1.Value(), 100);
  EXPECT_FALSE(f().ProgressBar1.Visible());
  f().lstFiles_Click();
  EXPECT_NE(f().ActiveSoundEditor1.PlayerStatus(), 1);
  f().mnuClear.choose();

  script().answerMsgBox(vbOK);
  f().mnuPlay.choose();
  EXPECT_EQ(script().last().text, "ERROR: there is no file selected to preview.");
  const QString fake = suite::test::writeFile(tempPath("music/fake.mp3"), "plain text, no audio");
  f().lstFiles.OLEDragDrop({fake});
  EXPECT_EQ(column(f().lstTitle), QStringList({":"}));
  script().answerMsgBox(vbOK);
  f().mnuPlay.choose();
  EXPECT_TRUE(script().last().text.startsWith("Cannot load file " + fake + " due to error ")) << script().last().text.toStdString();
  EXPECT_NE(script().last().text.section(' ', -1).toInt(), 0);
  EXPECT_FALSE(f().ProgressBar1.Visible());
}

}  // namespace
