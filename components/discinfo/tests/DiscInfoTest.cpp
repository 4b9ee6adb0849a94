// The lookup engine against a loopback server: answers, store, bad replies and supersession.
#include "components/cd/CdDrives.h"
#include "components/discinfo/DiscInfo.h"
#include "components/discinfo/PlayerDiscInfo.h"
#include "platform/core/SettingsStore.h"
#include "testsupport/CdImage.h"
#include "testsupport/CddbServer.h"
#include "testsupport/TestEnvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace discinfo {
namespace {

using suite::test::CddbServer;

// Gives each test a three-track disc image, a loopback server and an engine whose signals are
// logged in answers as text, in order of arrival. The tests set the server's rules, call ask and
// compare the log, so both the values and their order are checked.
class DiscInfoTest : public suite::test::SuiteTest {
protected:
  // The info member is already constructed when this runs, so it can only see these variables and
  // settings if it reads them later, at query time.
  void SetUp() override {
    SuiteTest::SetUp();
    qputenv("XDG_DATA_HOME", tempPath("data").toUtf8());
    qputenv("SUITE_CD_HARDWARE", "0");
    image.tracks = suite::test::cdTestTracks(3);
    ASSERT_TRUE(suite::test::writeCdImage(tempPath("images"), "disc", image));
    qputenv("SUITE_CD_IMAGES", image.cue.toUtf8());
    // Has to follow the writing of the image and the setting of its variable, or drive 0 would not
    // be the test disc.
    cd::CdDrives::instance().rescan();
    server = std::make_unique<CddbServer>(tempPath("server"));
    ASSERT_TRUE(server->start());
    set("Servers", server->address());
    set("TimeoutMs", "3000");
    // The flag prints as 1 or 0, so a successful lookup of drive 0 reads "info 0 1".
    QObject::connect(&info, &DiscInfo::infoReady, [this](int d, bool ok) { answers << QString("info %1 %2").arg(d).arg(ok); });
    QObject::connect(&info, &DiscInfo::pictureReady, [this](int d, int k) { answers << QString("picture %1 %2").arg(d).arg(k); });
    // Counts the calls and refuses, so no window opens and the lookup goes on as if the user had
    // pressed Cancel.
    info.setManualEntry([this](DiscEntry& e) {
      ++manualShown;
      return false;
    });
  }
  void TearDown() override {
    qunsetenv("SUITE_CD_IMAGES");
    qunsetenv("XDG_DATA_HOME");
    // Rescans after the variables are cleared, so that the drive list does not keep this test's
    // image.
    cd::CdDrives::instance().rescan();
    SuiteTest::TearDown();
  }
  static void set(const QString& name, const QString& value) {
    platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\DiscInfo", name, {1, value});
  }
  // Queries drive 0 and lets events run until the picture answer (bounded).
  QStringList ask() {
    answers.clear();
    info.query(0);
    // The query must return before its first signal; a caller may therefore finish its own set-up
    // after the call.
    EXPECT_TRUE(answers.isEmpty()) << "answers follow the call";
    QDeadlineTimer deadline(30000);
    // A lost signal ends the wait after 30 seconds and shows up as a short list in the comparison,
    // not as a hung test.
    while (!(answers.size() >= 2) && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return answers;
  }
  // Leaving out `read` gives the server no rule for the read command, for lookups that should end
  // at the query.
  void serve(const QString& query, const QString& read = {}) {
    QJsonArray rules{CddbServer::rule("cddb query", query)};
    if (!read.isEmpty()) rules.append(CddbServer::rule("cddb read", read));
    server->setRules(rules);
  }

  suite::test::CdImage image;
  std::unique_ptr<CddbServer> server;
  DiscInfo info;
  QStringList answers;
  int manualShown = 0;
};

// Lacks the " / " separator, DGENRE and all titles but the first, so this one reply exercises the
// fallbacks: artist and album are both "Solo Name", the genre is the category and track 3 reads
// "Track 03".
const char* kEntry = "210 rock 0 CD database entry follows\nDTITLE=Solo Name\nDYEAR=2001\nTTITLE0=One\n.\n";

TEST_F(DiscInfoTest, AnAnswerIsStoredAndAnsweredOfflineNextTime) {
  serve("200 rock 0a0b0c0d Solo Name\n", kEntry);
  EXPECT_EQ(ask(), (QStringList{"info 0 1", "picture 0 0"}));
  EXPECT_EQ(info.field(0, DiscInfo::FieldArtist), "Solo Name");  // a DTITLE without " / "
  EXPECT_EQ(info.field(0, DiscInfo::FieldAlbum), "Solo Name");
  EXPECT_EQ(info.field(0, DiscInfo::FieldGenre), "rock");
  EXPECT_EQ(info.trackTitle(0, 1), "One");
  EXPECT_EQ(info.trackTitle(0, 3), "Track 03");
  set("Servers", "http://127.0.0.1:1/cddb.cgi");
  // The setting no longer points at the test server, so this success has to come from the entry
  // stored by the first lookup.
  EXPECT_EQ(ask(), (QStringList{"info 0 1", "picture 0 0"}));
  EXPECT_EQ(info.field(0, DiscInfo::FieldYear), "2001");
}

// An error is not the same as an unknown disc: each of these six replies must end in a plain
// failure without asking the user to type the album.
TEST_F(DiscInfoTest, BadRepliesFailWithoutTheManualEntry) {
  set("TimeoutMs", "1500");
  // A valid status line followed by one line of 300 * 1024 = 307200 characters.
  const QString huge = "210 list follows\n" + QString(300 * 1024, 'x') + "\n.\n";
  // The target is the same server under another host name, and the lookup is still expected to
  // fail.
  QJsonObject redirect{{"match", "cddb query"}, {"redirect", server->address().replace("127.0.0.1", "localhost")}};
  // The reply starts but does not end, so the 1500 ms timeout has to finish this case, well within
  // the 30 seconds that ask waits.
  QJsonObject hang{{"match", "cddb query"}, {"body", "210 rock"}, {"hang", true}};
  const QList<QJsonArray> cases = {
      {CddbServer::rule("cddb query", "Internal error", 500)},
      {CddbServer::rule("cddb query", "this is not cddb")},
      {CddbServer::rule("cddb query", huge)},
      {CddbServer::rule("cddb query", "200 rock 0a0b0c0d A / B\n"), CddbServer::rule("cddb read", "401 no entry\n")},
      {redirect},
      {hang},
  };
  for (const QJsonArray& rules : cases) {
    server->setRules(rules);
    EXPECT_EQ(ask(), (QStringList{"info 0 0", "picture 0 0"})) << QJsonDocument(rules).toJson().toStdString();
  }
  EXPECT_EQ(manualShown, 0);
}

// A 202 is a real answer, so here the manual entry is offered, once, and its refusal makes the
// lookup fail. The second half starts two queries on one drive and expects a single pair of
// answers.
TEST_F(DiscInfoTest, NoMatchAsksForManualEntryAndANewQuerySupersedesTheOld) {
  serve("202 No match\n");
  EXPECT_EQ(ask(), (QStringList{"info 0 0", "picture 0 0"}));
  EXPECT_EQ(manualShown, 1);

  serve("200 rock 0a0b0c0d A / B\n", kEntry);
  answers.clear();
  info.query(0);
  // Starts before any event has run, so the first query is still unanswered when it is replaced.
  info.query(0);
  QDeadlineTimer deadline(30000);
  while (answers.size() < 2 && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  // One more round of events lets a stray answer of the replaced query arrive; the exact
  // comparison below would then fail.
  QCoreApplication::processEvents();
  EXPECT_EQ(answers, (QStringList{"info 0 1", "picture 0 0"}));
}

// A cover that cannot be used costs only the picture: the album answer stays "info 0 1" in all
// three cases.
TEST_F(DiscInfoTest, CoversAreDecodedUnderLimitsAndWrittenUnderOurName) {
  serve("200 rock 0a0b0c0d A / B\n", kEntry);
  set("CoverAddress", server->root() + "/cover?id={discid}&a={artist}");
  QImage small(40, 30, QImage::Format_RGB32);
  small.fill(Qt::red);
  QBuffer jpeg;
  jpeg.open(QIODevice::WriteOnly);
  small.save(&jpeg, "JPG");
  // A bitmap header claiming 100000 x 100000 pixels over a few bytes.
  QByteArray bmp(54, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  // Pixel data starts at 54, the 14 byte file header plus the 40 byte info header. At 24 bits a
  // pixel the claimed size would need about 30 GB, so the decoder has to give up rather than
  // allocate it.
  qToLittleEndian<quint32>(54, bmp.data() + 10);
  qToLittleEndian<quint32>(40, bmp.data() + 14);
  qToLittleEndian<qint32>(100000, bmp.data() + 18);
  qToLittleEndian<qint32>(100000, bmp.data() + 22);
  qToLittleEndian<quint16>(1, bmp.data() + 26);
  qToLittleEndian<quint16>(24, bmp.data() + 28);
  struct Case {
    QByteArray body;
    int kind;
  };
  for (const Case& c : {Case{jpeg.data(), 1}, Case{"not an image", 0}, Case{bmp + QByteArray(64, 'x'), 0}}) {
    QJsonArray rules{CddbServer::rule("cddb query", "200 rock 0a0b0c0d A / B\n"), CddbServer::rule("cddb read", kEntry),
                     QJsonObject{{"match", "/cover"}, {"body_hex", QString::fromLatin1(c.body.toHex())}}};
    server->setRules(rules);
    EXPECT_EQ(ask(), (QStringList{"info 0 1", QString("picture 0 %1").arg(c.kind)}));
    if (c.kind == 1) {
      // The picture is handed over as a file in the scratch directory; reading it back at 40 x 30
      // shows that it is the served image.
      const QString path = info.picturePath(0, 1);
      EXPECT_TRUE(path.startsWith(qEnvironmentVariable("SUITE_SCRATCH_DIR")));
      EXPECT_EQ(QImage(path).size(), QSize(40, 30));
    } else {
      EXPECT_EQ(info.picturePath(0, 1), "");
    }
  }
  // The {artist} placeholder is filled from the entry that was read, not from the "A / B" title of
  // the query reply.
  EXPECT_TRUE(server->requests().last().contains("a=Solo Name"));
}

// Repeats the basic lookup through the player's own signals and getters, with a server list fetch
// running at the same time.
TEST_F(DiscInfoTest, ThePlayerFaceAnswersThroughTheSameEngine) {
  server->setRules({CddbServer::rule("stat", "210 OK\n.\n"), CddbServer::rule("cddb query", "200 rock 0a0b0c0d A / B\n"),
                    CddbServer::rule("cddb read", kEntry)});
  PlayerDiscInfo face;
  QStringList events;
  QObject::connect(&face, &PlayerDiscInfo::DiscInfoServersReady, [&](short ok) { events << QString("servers %1").arg(ok); });
  QObject::connect(&face, &PlayerDiscInfo::DiscInfoReady, [&](short d, int ok) { events << QString("ready %1 %2").arg(d).arg(ok); });
  QObject::connect(&face, &PlayerDiscInfo::DiscInfoPictureReady, [&](short d, int k) { events << QString("picture %1 %2").arg(d).arg(k); });
  face.DiscInfoFetchServers();
  face.DiscInfoQuery(0, 0);
  EXPECT_TRUE(events.isEmpty());
  QDeadlineTimer deadline(30000);
  while (events.size() < 3 && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  // The server list and the query run side by side: only the query's own events keep an order.
  EXPECT_EQ(events.size(), 3) << events.join(", ").toStdString();
  EXPECT_TRUE(events.contains("servers 1"));
  EXPECT_TRUE(events.contains("ready 0 1"));
  // A missing event has index -1, so this also fails when the picture event never came.
  EXPECT_GT(events.indexOf("picture 0 0"), events.indexOf("ready 0 1"));
  EXPECT_EQ(face.DiscInfoGetField(0, 1), "Solo Name");
  EXPECT_EQ(face.DiscInfoGetTrackTitle(0, 1), "One");
  EXPECT_EQ(face.DiscInfoGetPicturePath(0, 1), "");
}

}  // namespace
}  // namespace discinfo
