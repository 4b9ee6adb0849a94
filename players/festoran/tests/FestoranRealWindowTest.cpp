// The real Festoran on its own X server over two image drives, playing to the silent device: a
// track chosen with the keys and played to its end, the album looked up on the loopback server.
#include "platform/core/SettingsStore.h"
#include "testsupport/CdImage.h"
#include "testsupport/CddbServer.h"
#include "testsupport/RealWindow.h"

#include <QJsonArray>

using namespace suite::test;

namespace {

// Anchored at both ends, so a window whose title merely contains the word does not match.
const QString kMain = QStringLiteral("^Festoran$");

// Sets up discs, environment and lookup server before the test calls start(), so the program finds
// them all in place when it comes up.
class FestoranWindow : public RealWindowTest {
protected:
  void SetUp() override {
    RealWindowTest::SetUp();
    CdImage d, e;
    // The third track gets no title, which is why the test expects the stand-by name "Track 03" in
    // its row.
    d.tracks = {cdTrack(2.0, 440, "Opening"), cdTrack(2.6, 0, "Noise"), cdTrack(2.0, 660), cdTrack(1.0, 220, "Last")};
    e.tracks = cdTestTracks(3);
    // The images must be written before d.cue and e.cue are read for the environment variable
    // below.
    ASSERT_TRUE(writeCdImage(tempPath("images"), "d", d));
    ASSERT_TRUE(writeCdImage(tempPath("images"), "e", e));
    qputenv("SUITE_CD_HARDWARE", "0");
    qputenv("SUITE_CD_IMAGES", (d.cue + ";" + e.cue).toUtf8());
    qputenv("SUITE_AUDIO_OUTPUT", "Null");
    server = std::make_unique<CddbServer>(tempPath("server"));
    ASSERT_TRUE(server->start(120));
    // One rule for each request of a lookup. The multi-line replies end with a lone dot, as the
    // CDDB protocol asks, and TTITLE counts from 0, so TTITLE1 names track 2.
    server->setRules({CddbServer::rule("stat", "210 OK, status information follows\n.\n"),
                      CddbServer::rule("cddb query", "200 rock 01 The Band / The Album\n"),
                      CddbServer::rule("cddb read", "210 rock 01 CD database entry follows\n# xmcd\n"
                                                    "DTITLE=The Band / The Album\nDYEAR=1999\nDGENRE=Rock\n"
                                                    "TTITLE0=Song One\nTTITLE1=Song Two\nTTITLE2=Song Three\n"
                                                    "TTITLE3=Song Four\n.\n")});
    platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\DiscInfo", "Servers", {1, server->address()});
  }
  void TearDown() override {
    // The variables belong to the test process and would otherwise carry over into later tests.
    for (const char* v : {"SUITE_CD_HARDWARE", "SUITE_CD_IMAGES", "SUITE_AUDIO_OUTPUT"}) qunsetenv(v);
    RealWindowTest::TearDown();
  }
  // A missing control reads as an empty string, so a waiting comparison simply tries again.
  static QString text(RealApp& app, const QString& name) {
    auto c = app.control(name);
    return c ? c->text : QString();
  }
  std::unique_ptr<CddbServer> server;
};

TEST_F(FestoranWindow, ATrackChosenWithTheKeysPlaysToItsEndAndTheAlbumIsLookedUp) {
  RealApp& app = start("Festoran");
  const QString w = app.waitForWindow(kMain, 60000);
  ASSERT_FALSE(w.isEmpty()) << app.errors().toStdString();
  auto rows = [&] { return app.control("ListView1").value_or(ProbedControl{}).items; };
  ASSERT_TRUE(app.waitFor([&] { return rows().size() == 4; }));
  EXPECT_TRUE(becomes([&] { return rows().value(2); }, QString("3\t00:02\tTrack 03")));
  EXPECT_TRUE(becomes([&] { return text(app, "ComboFestorans"); }, QString("D:\\> Image d.cue")));
  // Twips to pixels: 556 by 486.
  EXPECT_TRUE(app.waitFor([&] { return app.geometry(w).size() == QSize(8340 / 15, 7290 / 15); }));

  // The second row by the keys, then Play.
  ASSERT_TRUE(app.click("ListView1"));
  // Home gives a known start whichever row the click hit; Down then lands on index 1, the second
  // row.
  app.key("Home");
  app.key("Down");
  ASSERT_TRUE(app.waitFor([&] { return app.control("ListView1").value_or(ProbedControl{}).value == 1; }));
  ASSERT_TRUE(app.click("CommandPlay"));
  // A value strictly between the two ends shows that the track is under way, so the pause below
  // falls within it.
  EXPECT_TRUE(app.waitFor([&] {
    const QString p = text(app, "LabelPosition");
    return p.endsWith('%') && p != "0%" && p != "100%";
  }));
  ASSERT_TRUE(app.click("CommandPause"));
  EXPECT_TRUE(app.waitFor([&] { return text(app, "CommandPause") == "Resume"; }));
  app.screenshot("paused");
  ASSERT_TRUE(app.click("CommandPause"));
  // Loop play is left unticked, so the timer does not go on to another row at 100%.
  EXPECT_TRUE(app.waitFor([&] { return text(app, "LabelPosition") == "100%"; }, 20000)) << text(app, "LabelPosition").toStdString();

  ASSERT_TRUE(app.waitFor([&] { return app.control("CommandGetCddbInfo").value_or(ProbedControl{}).enabled; }));
  ASSERT_TRUE(app.click("CommandGetCddbInfo"));
  // The server's single DTITLE line is split at the slash into author and album.
  EXPECT_TRUE(app.waitFor([&] { return text(app, "LabelAuthor") == "Author: The Band"; }));
  EXPECT_TRUE(becomes([&] { return text(app, "LabelYear"); }, QString("Year: 1999")));
  // The title is replaced while the duration stays: the 2.6 s track is listed as 00:03.
  EXPECT_TRUE(becomes([&] { return rows().value(1); }, QString("2\t00:03\tSong Two")));
  app.screenshot("looked-up");

  ASSERT_TRUE(app.closeWindow(w));
  // Exit code 0 shows that closing the window ended the event loop; main() does this through its
  // unload callback, having turned off Qt's own quit on the last window.
  EXPECT_EQ(app.finish(), 0);
}

}  // namespace
