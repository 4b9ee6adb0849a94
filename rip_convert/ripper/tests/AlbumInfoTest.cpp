// The ripper's album information and cover art against a loopback CDDB server.
#include "RipperFixture.h"

#include "platform/core/SettingsStore.h"
#include "platform/ui/Printer.h"
#include "testsupport/CddbServer.h"
#include "testsupport/TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ripper::test {
namespace {

using namespace platform::ui;
using suite::test::CddbServer;
using suite::test::cdTestTracks;

// %1 takes the entry's id through QString::arg. There is no DYEAR line, which is why the year
// label is expected to read "Not available", and the third title holds characters that a file name
// must not keep.
const char* kEntry =
    "210 rock %1 CD database entry follows\n# xmcd\nDTITLE=The Band / The Album\nDGENRE=Rock\n"
    "TTITLE0=Song One\nTTITLE1=Song Two\nTTITLE2=AC/DC: Live?\n.\n";

class AlbumInfoTest : public RipperTest {
protected:
  void SetUp() override {
    // Must run first: the base class points "Servers" at a closed port, which would otherwise
    // overwrite the loopback server's address set below.
    RipperTest::SetUp();
    qputenv("XDG_DATA_HOME", tempPath("data").toUtf8());
    server = std::make_unique<CddbServer>(tempPath("server"));
    ASSERT_TRUE(server->start());
    set("Servers", server->address());
    set("TimeoutMs", "5000");
    first = makeDisc("first", cdTestTracks(3));
    second = makeDisc("second", cdTestTracks(2));
    // The order fixes the drive numbers the tests use: drive 0 holds the three-track disc, drive 1
    // the two-track one.
    useImages({first.cue, second.cue});
  }
  void TearDown() override {
    qunsetenv("XDG_DATA_HOME");
    // The printer's output file is set through a static call and would outlive the test, so it is
    // cleared here.
    Printer::setOutputFile({});
    RipperTest::TearDown();
  }
  static void set(const QString& name, const QString& value) {
    platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\DiscInfo", name, {1, value});
  }
  void serveExactMatch() {
    // The query answers with two matches but only the first, "rock 01", has a read rule, so the
    // tests also show that the first match is the one taken.
    server->setRules({CddbServer::rule("stat", "210 OK, status information follows\n.\n"),
                      CddbServer::rule("cddb query", "210 Found exact matches, list follows\nrock 01 The Band / "
                                                     "The Album\njazz 02 Other / Disc\n.\n"),
                      CddbServer::rule("cddb read rock", QString(kEntry).arg("01"))});
  }
  // Opens the window and waits for the server check.
  Form1& openChecked() {
    Form1& f = open();
    // The check ends in one of two ways, an enabled button or a message box, and either stops the
    // wait. The outcome is not asserted here, so each test checks the one it expects.
    waitUntil([&] { return f.CommandGetCddbInfo.Enabled() || !script().shownOf(DialogScript::Kind::MsgBox).empty(); });
    return f;
  }
  // Presses "Retrieve album info..." and waits for both answers.
  void retrieve(Form1& f, const std::function<void()>& thenAnswer = {}) {
    // Both counters are connected before the click so that no answer is missed. A cover result is
    // awaited even by tests that serve no cover, since that signal reports failure too.
    int infos = 0, covers = 0;
    auto a = QObject::connect(&f.ActiveSoundRecorder1, &recorder::ActiveSoundRecorderCd::CddbInfoResult, [&] { ++infos; });
    auto b = QObject::connect(&f.ActiveSoundRecorder1, &recorder::ActiveSoundRecorderCd::CddbCoverArtResult, [&] { ++covers; });
    script().answerMsgBox(vbOK);
    // Scripted answers are queued in the order the boxes appear: the notice first, then whatever
    // the caller expects during the lookup.
    if (thenAnswer) thenAnswer();
    f.CommandGetCddbInfo.Click();
    EXPECT_EQ(script().last().text, "This action may take a couple of minutes: please give it time!");
    EXPECT_TRUE(waitUntil([&] { return infos > 0 && covers > 0; }));
    // The lambdas hold references to the local counters, so they must be disconnected before this
    // function returns; a later signal would write to dead variables.
    QObject::disconnect(a);
    QObject::disconnect(b);
  }
  QStringList labels(Form1& f) {
    return {f.LabelAuthor.Caption(), f.LabelAlbumTitle.Caption(), f.LabelGenre.Caption(), f.LabelYear.Caption()};
  }

  std::unique_ptr<CddbServer> server;
  CdImage first, second;
};

TEST_F(AlbumInfoTest, ServerCheckEnablesTheButtonOrSaysSorry) {
  serveExactMatch();
  Form1& f = openChecked();
  EXPECT_TRUE(f.CommandGetCddbInfo.Enabled());
  // Destroys the first window, after which f dangles; the second window runs its own start-up
  // check against the closed port.
  form.reset();

  set("Servers", "http://127.0.0.1:1/cddb.cgi");
  // Queued before the window opens, because the box comes from the start-up check and not from a
  // click.
  script().answerMsgBox(vbOK);
  Form1& g = openChecked();
  EXPECT_EQ(script().last().text, "Sorry: cannot retrieve CDDB servers. Are you connected to the iNet?");
  EXPECT_FALSE(g.CommandGetCddbInfo.Enabled());
}

TEST_F(AlbumInfoTest, AnExactMatchFillsTheWindowAndNamesAndTagsTheRips) {
  serveExactMatch();
  Form1& f = openChecked();
  retrieve(f);
  EXPECT_EQ(labels(f), (QStringList{"Author: The Band", "Album: The Album", "Genre: Rock", "Year: Not available"}));
  EXPECT_TRUE(f.album_info_ok);
  ASSERT_EQ(items().size(), 3);
  EXPECT_TRUE(items()[0].endsWith("] Song One"));
  EXPECT_TRUE(items()[0].startsWith("[00:01]"));

  // What went over the wire: the disc id and offsets as Python reckons them, neutral hello.
  const QStringList log = server->requests();
  // value(0) gives an empty string when no such request was logged, so the checks below fail
  // instead of reading past the list.
  const QString query = log.filter("cddb query").value(0);
  EXPECT_TRUE(query.contains("cmd=cddb query " + suite::test::discIdByPython(first.cue) + "&")) << query.toStdString();
  EXPECT_TRUE(query.contains("hello=user localhost ")) << query.toStdString();
  EXPECT_TRUE(query.contains("proto=6"));
  EXPECT_TRUE(log.filter("cddb read").value(0).contains("cddb read rock 01"));

  const QString dest = tempPath("Music");
  QDir().mkpath(dest);
  script().answerFolder(dest);
  // No track has been selected by the test, so this also checks that the first one is ripped by
  // default.
  f.CommandRipCdTrack.Click();
  ASSERT_TRUE(waitRipsDone());
  EXPECT_TRUE(QFile::exists(dest + "/The Band - Song One.wav"));

  f.Option2.setValue(true);
  f.ListCdTracks.setListIndex(1);
  // The destination is asked for again on each single rip, so each needs its own folder answer.
  script().answerFolder(dest);
  f.CommandRipCdTrack.Click();
  ASSERT_TRUE(waitRipsDone());
  QString tags;
  ASSERT_EQ(suite::test::runTool({"/usr/bin/python3", "-c",  // the system Python carries mutagen
                                  "import sys, mutagen.id3 as i; t = i.ID3(sys.argv[1]); "
                                  "print(t['TPE1'], t['TIT2'], t['TALB'], t['TRCK'], sep='|')",
                                  dest + "/The Band - Song Two.mp3"},
                                 &tags),
            0) << tags.toStdString();
  // The last field is the track number counted from 1, while the list index chosen above, 1,
  // counts from 0.
  EXPECT_EQ(tags.trimmed(), "The Band|Song Two|The Album|2");

  f.Option1.setValue(true);
  f.ListCdTracks.setListIndex(2);
  script().answerFolder(dest);
  f.CommandRipCdTrack.Click();
  ASSERT_TRUE(waitRipsDone());
  // The title "AC/DC: Live?" loses its slash, colon and question mark to underscores, so it cannot
  // create a subfolder.
  EXPECT_TRUE(QFile::exists(dest + "/The Band - AC_DC_ Live_.wav"));
  // Two WAV files and one MP3. filesIn lists hidden files too, so a leftover temporary would also
  // be counted.
  EXPECT_EQ(filesIn(dest).size(), 3);
}

TEST_F(AlbumInfoTest, NoMatchAsksTheUserAndTheStoreAnswersOffline) {
  server->setRules({CddbServer::rule("stat", "210 OK\n.\n"), CddbServer::rule("cddb query", "202 No match\n")});
  Form1& f = openChecked();
  // The lambda runs when the entry dialog opens during the lookup, checks what was filled in
  // beforehand, then types over it and confirms.
  retrieve(f, [this] { script().answerModal([](Form& form) {
    auto& entry = static_cast<discinfo::frmDiscEntry&>(form);
    EXPECT_EQ(entry.txtArtist.Text(), "Test Artist");  // from CD-Text
    EXPECT_TRUE(entry.txtTitles.Text().startsWith("Title 1\r\nTitle 2"));
    entry.txtArtist.setText("Me");
    entry.txtAlbum.setText("Mine");
    entry.txtYear.setText("2001");
    entry.txtTitles.setText("First\nSecond\nThird");
    entry.cmdOK.Click();
  }); });
  // The dialog's genre was left alone, so its label keeps only the prefix.
  EXPECT_EQ(labels(f), (QStringList{"Author: Me", "Album: Mine", "Genre: ", "Year: 2001"}));
  EXPECT_TRUE(items()[2].endsWith("] Third"));

  set("Servers", "http://127.0.0.1:1/cddb.cgi");
  // Selecting the drive again, even the same one, drops the album information, so the next lookup
  // has to supply it afresh.
  f.ComboCdDrives.setListIndex(0);
  EXPECT_FALSE(f.album_info_ok);
  retrieve(f);  // no dialog this time: the store knows the disc
  EXPECT_EQ(labels(f)[0], "Author: Me");

  // This disc was never entered, so the lookup needs the dialog again. Cancelling it leads to the
  // error box, hence two more queued answers in that order.
  f.ComboCdDrives.setListIndex(1);
  retrieve(f, [this] {
    script().answerModal([](Form& form) { static_cast<discinfo::frmDiscEntry&>(form).cmdCancel.Click(); });
    script().answerMsgBox(vbOK);
  });
  EXPECT_EQ(script().last().text, "ERROR: Cannot retrieve CDDB info - are you connected to the iNet?");
  EXPECT_EQ(labels(f), (QStringList{"Author: ", "Album: ", "Genre: ", "Year: "}));
  // List items pad the number to two digits ("Track01"), unlike the file names, which use
  // "Track1".
  EXPECT_TRUE(items()[0].endsWith("] Track01"));
  EXPECT_FALSE(f.album_info_ok);
}

TEST_F(AlbumInfoTest, AnswersForAnotherDriveAndAChangedDiscClearTheInformation) {
  serveExactMatch();
  Form1& f = openChecked();
  retrieve(f);
  ASSERT_TRUE(f.album_info_ok);
  const QStringList shown = labels(f);
  // Emitted by hand: a successful answer for drive 1 while drive 0 is chosen. It clears the flag
  // but leaves the labels as they were.
  emit f.ActiveSoundRecorder1.CddbInfoResult(1, 1);
  EXPECT_FALSE(f.album_info_ok);
  EXPECT_EQ(labels(f), shown);

  retrieve(f);
  ASSERT_TRUE(f.album_info_ok);
  f.CommandFillTracksList.Click();  // same disc: plain items, information kept
  EXPECT_TRUE(items()[0].endsWith("] Track01"));
  EXPECT_TRUE(f.album_info_ok);
  EXPECT_EQ(labels(f), shown);

  CdImage other = first;
  other.tracks = cdTestTracks(5);
  // Rewritten under the same name, so the drive's path stays the same and only the disc's contents
  // tell that it changed.
  ASSERT_TRUE(suite::test::writeCdImage(tempPath("images"), "first", other));  // another disc in the drive
  f.CommandFillTracksList.Click();
  EXPECT_EQ(items().size(), 5);
  EXPECT_FALSE(f.album_info_ok);
  // A changed disc resets the labels to a dash, whereas the failed lookup in the test above leaves
  // them blank after the prefix.
  EXPECT_EQ(labels(f)[0], "Author: -");
}

TEST_F(AlbumInfoTest, CoverIsShownSavedAsBmpAndJpegAndPrinted) {
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QBuffer jpeg;
  jpeg.open(QIODevice::WriteOnly);
  picture.save(&jpeg, "JPG");
  serveExactMatch();
  QJsonArray rules = {CddbServer::rule("stat", "210 OK\n.\n"),
                      CddbServer::rule("cddb query", "200 rock 01 The Band / The Album\n"),
                      CddbServer::rule("cddb read", QString(kEntry).arg("01")),
                      QJsonObject{{"match", "/cover"}, {"body_hex", QString::fromLatin1(jpeg.data().toHex())}}};
  server->setRules(rules);
  set("CoverAddress", server->root() + "/cover/{discid}");
  Form1& f = openChecked();
  retrieve(f);
  ASSERT_TRUE(f.Picture1.HasPicture());

  const QString bmp = tempPath("saved/cover.bmp"), jpg = tempPath("saved/cover.jpg"), pdf = tempPath("saved/cover.pdf");
  script().answerSave(bmp);
  f.mnuSaveAsBMP.Click();
  script().answerSave(jpg);
  f.mnuSaveASJPG.Click();
  EXPECT_EQ(script().last().title, "Save As ...");
  // ffprobe judges by content, so a file with merely the right extension would not pass; it
  // reports a JPEG as "mjpeg".
  for (auto [path, codec] : {std::pair{bmp, "bmp"}, std::pair{jpg, "mjpeg"}}) {
    QString out;
    suite::test::runTool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", path}, &out);
    EXPECT_EQ(out.trimmed(), codec);
  }
  Printer::setOutputFile(pdf);
  f.mnuPrint.Click();
  const QByteArray doc = suite::test::fileBytes(pdf);
  EXPECT_TRUE(doc.startsWith("%PDF"));
  // The character after "/Page" is part of each pattern so that the "/Pages" tree node is not
  // counted; the cover must fill exactly one page.
  EXPECT_EQ(doc.count("/Type /Page\n") + doc.count("/Type /Page>>") + doc.count("/Type /Page "), 1);

  // A printer that takes nothing (here a PDF under a plain file) is told, not passed over.
  Printer::setOutputFile(suite::test::writeFile(tempPath("plain"), "x") + "/cover.pdf");
  script().answerMsgBox(vbOK);
  f.mnuPrint.Click();
  EXPECT_EQ(script().last().text, "Cannot print the cover art: no printer is available.");
}

TEST_F(AlbumInfoTest, WithoutACoverTheBoxStaysEmptyAndTheMenuStillOpens) {
  serveExactMatch();
  Form1& f = openChecked();
  retrieve(f);
  EXPECT_FALSE(f.Picture1.HasPicture());
  script().answerPopup("");
  // Button 2 is the right mouse button, which opens the cover menu even when the box is empty.
  f.Picture1.MouseDown(2, 0, 100, 100);
  EXPECT_EQ(script().last().items,
            (QStringList{"Print Cover Art (image)", "Save Cover Art as BMP file...", "Save Cover Art as JPG file..."}));
  script().answerMsgBox(vbOK);
  f.mnuPrint.Click();
  EXPECT_EQ(script().last().text, "There is no cover art to print.");
}

}  // namespace
}  // namespace ripper::test
