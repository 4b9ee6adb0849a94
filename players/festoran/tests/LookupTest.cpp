// The disc lookup in the disc player's window against the loopback CDDB server: the album
// labels, the looked-up titles and the cover, answers for the other drive, failures.
#include "players/festoran/tests/FestoranFixture.h"

#include "components/discinfo/frmDiscEntry.h"
#include "testsupport/CddbServer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace festoran::test {
namespace {

using suite::test::CddbServer;

// The answer to a read request: a status line, one keyword per line and a closing dot. TTITLE
// counts from 0, so TTITLE0 to TTITLE3 belong to tracks 1 to 4 of drive D's disc. There is no
// DYEAR line, which gives "Year: Not available", and the markup in the title must reach the label
// unchanged.
const char* kEntry =
    "210 rock 01 CD database entry follows\n# xmcd\nDTITLE=The Band / <b>The Album</b>\nDGENRE=Rock\n"
    "TTITLE0=Song One\nTTITLE1=Song Two\nTTITLE2=Song Three\nTTITLE3=Song Four\n.\n";

// Adds a loopback server to the player fixture. A test sets the server's rules first, with serve
// or setRules, because the server check that openChecked waits for already needs the "stat"
// answer.
class LookupTest : public FestoranTest {
protected:
  // The server has to be started before its address goes into the settings, and the settings have
  // to stand before a test opens the window.
  void SetUp() override {
    FestoranTest::SetUp();
    qputenv("XDG_DATA_HOME", tempPath("data").toUtf8());
    server = std::make_unique<CddbServer>(tempPath("server"));
    ASSERT_TRUE(server->start());
    setDiscInfo("Servers", server->address());
    setDiscInfo("TimeoutMs", "5000");
    twoDiscs();
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the variable is removed here and later
    // tests do not inherit this test's folder.
    qunsetenv("XDG_DATA_HOME");
    FestoranTest::TearDown();
  }
  void serve(const QString& entry, bool cover = false) {
    QJsonArray rules = {CddbServer::rule("stat", "210 OK, status information follows\n.\n"),
                        CddbServer::rule("cddb query", "200 rock 01 The Band / The Album\n"),
                        CddbServer::rule("cddb read", entry)};
    if (cover) {
      QImage picture(60, 40, QImage::Format_RGB32);
      picture.fill(Qt::blue);
      QBuffer png;
      png.open(QIODevice::WriteOnly);
      picture.save(&png, "PNG");
      // JSON text cannot carry raw PNG bytes, so the picture travels as hex.
      rules.append(QJsonObject{{"match", "/cover"}, {"body_hex", QString::fromLatin1(png.data().toHex())}});
      setDiscInfo("CoverAddress", server->root() + "/cover/{discid}");
    }
    server->setRules(rules);
  }
  // Starts the window and waits until the server check enabled "Get album info".
  Form1Form& openChecked() {
    Form1Form& w = open();
    int ready = 0;
    QObject::connect(&w.Amp3dj1(), &player::Amp3dj::DiscInfoServersReady, [&ready](short ok) { ready += ok ? 1 : 100; });
    EXPECT_TRUE(waitUntil([&] { return ready != 0; }));
    // A good report adds 1 and a failed one 100, so exactly 1 means a single report that
    // succeeded.
    EXPECT_EQ(ready, 1);
    return w;
  }
  // "Get album info", then waits for the answer and the picture report.
  void getInfo(Form1Form& w) {
    // Both reports are counted from before the click, so one that arrives during it is not missed.
    // The picture report is also awaited when no cover is served.
    int infos = 0, pictures = 0;
    auto a = QObject::connect(&w.Amp3dj1(), &player::Amp3dj::DiscInfoReady, [&] { ++infos; });
    auto b = QObject::connect(&w.Amp3dj1(), &player::Amp3dj::DiscInfoPictureReady, [&] { ++pictures; });
    w.CommandGetCddbInfo.Click();
    EXPECT_TRUE(waitUntil([&] { return infos > 0 && pictures > 0; }));
    // The two handlers write to local counters by reference. They must be gone before this
    // returns, since tests emit the same signals again later.
    QObject::disconnect(a);
    QObject::disconnect(b);
  }

  std::unique_ptr<CddbServer> server;
};

TEST_F(LookupTest, AMatchFillsTheLabelsTitlesAndCoverAndRefreshBringsBackTheDiscsTitles) {
  serve(kEntry, true);
  Form1Form& w = openChecked();
  EXPECT_TRUE(w.CommandGetCddbInfo.Enabled());
  getInfo(w);
  // Texts from the service are plain text, markup and all.
  EXPECT_EQ(labels(), (QStringList{"Author: The Band", "Album: <b>The Album</b>", "Genre: Rock", "Year: Not available"}));
  EXPECT_EQ(rows(), (QStringList{"1|00:01|Song One", "2|00:02|Song Two", "3|00:01|Song Three", "4|00:00|Song Four"}));
  EXPECT_TRUE(w.Picture1.HasPicture());
  EXPECT_TRUE(w.Picture1.Visible());

  // Filling the list again takes the titles from the disc, while the labels and the cover of the
  // lookup stay.
  w.CommandFillTracksList.Click();
  EXPECT_EQ(rows(), (QStringList{"1|00:01|Opening", "2|00:02|Noise", "3|00:01|Track 03", "4|00:00|Last"}));
  EXPECT_EQ(labels()[0], "Author: The Band");
  EXPECT_TRUE(w.Picture1.Visible());

  // Answers and pictures for drive E, kinds other than 1, a picture that cannot be had: nothing.
  const QStringList before = rows();
  emit w.Amp3dj1().DiscInfoReady(1, 0);
  emit w.Amp3dj1().DiscInfoReady(1, 1);
  // The picture is emptied and hidden first, so a report that was wrongly acted on would make it
  // visible again.
  w.Picture1.ClearPicture();
  w.Picture1.setVisible(false);
  emit w.Amp3dj1().DiscInfoPictureReady(1, 1);
  emit w.Amp3dj1().DiscInfoPictureReady(0, 2);
  EXPECT_FALSE(w.Picture1.Visible());
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(labels()[1], "Album: <b>The Album</b>");
  EXPECT_TRUE(script().shownOf(DialogScript::Kind::MsgBox).empty());

  // Choosing a drive resets the labels and the cover.
  emit w.Amp3dj1().DiscInfoPictureReady(0, 1);
  EXPECT_TRUE(w.Picture1.Visible());
  // The index is 0 already; setting it again still counts as choosing the drive.
  w.ComboFestorans.setListIndex(0);
  EXPECT_EQ(labels(), (QStringList{"Author: -", "Album: -", "Genre: -", "Year: -"}));
  EXPECT_FALSE(w.Picture1.Visible());
}

TEST_F(LookupTest, AFailedLookupSaysSoAndChangesNothing) {
  server->setRules({CddbServer::rule("stat", "210 OK\n.\n"), CddbServer::rule("cddb query", "202 No match\n")});
  Form1Form& w = openChecked();
  const QStringList before = rows();
  // Without a match the entry dialog opens, and here it is cancelled. Both answers are queued
  // before getInfo because the dialogs come up while it runs.
  script().answerModal([](Form& form) { static_cast<discinfo::frmDiscEntry&>(form).cmdCancel.Click(); });
  script().answerMsgBox(vbOK);
  getInfo(w);
  EXPECT_EQ(script().last().text, "Cannot actually retrieve CDDB info");
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(labels(), (QStringList{"Author: -", "Album: -", "Genre: -", "Year: -"}));
  EXPECT_FALSE(w.Picture1.Visible());
}

TEST_F(LookupTest, ADriveNotReadyDuringTheRefillLeavesTheLabelsSetAndTheListEmpty) {
  serve(QString(kEntry).replace("DGENRE=Rock\n", "DGENRE=Rock\nDYEAR=1999\n"));
  Form1Form& w = openChecked();
  getInfo(w);
  EXPECT_EQ(labels()[3], "Year: 1999");
  cd::CdDrives::instance().forceResult(0, cd::NotReady);
  // The emit below runs the window's handler before it returns, so the answer to its message box
  // must already be queued.
  script().answerMsgBox(vbOK);
  emit w.Amp3dj1().DiscInfoReady(0, 1);  // the answer again, the drive gone unready meanwhile
  EXPECT_EQ(script().last().text, "CD drive not ready");
  EXPECT_EQ(labels(), (QStringList{"Author: The Band", "Album: <b>The Album</b>", "Genre: Rock", "Year: 1999"}));
  EXPECT_EQ(w.ListView1.ItemCount(), 0);
}

}  // namespace
}  // namespace festoran::test
