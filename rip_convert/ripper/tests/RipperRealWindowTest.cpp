// The real ripper on its own X server over CD images: every track ripped to WAV through the
// folder dialog and compared with the image; album information fetched from a loopback CDDB
// server names and tags an MP3 rip.
#include "platform/core/SettingsStore.h"
#include "testsupport/CddbServer.h"
#include "testsupport/CdImage.h"
#include "testsupport/RealWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace suite::test;

namespace {

class RipperRealWindow : public RealWindowTest {
protected:
  void SetUp() override {
    RealWindowTest::SetUp();
    if (IsSkipped()) return;
    qputenv("SUITE_CD_HARDWARE", "0");
    qputenv("XDG_DATA_HOME", tempPath("data").toUtf8());
    disc.tracks = cdTestTracks(3);
    ASSERT_TRUE(writeCdImage(tempPath("images"), "disc", disc));
    qputenv("SUITE_CD_IMAGES", disc.cue.toUtf8());
    setDiscInfo("Servers", "http://127.0.0.1:1/cddb.cgi");  // nothing leaves the machine
    setDiscInfo("TimeoutMs", "5000");
  }
  void TearDown() override {
    qunsetenv("SUITE_CD_IMAGES");
    qunsetenv("SUITE_CD_HARDWARE");
    qunsetenv("XDG_DATA_HOME");
    RealWindowTest::TearDown();
  }
  static void setDiscInfo(const QString& name, const QString& value) {
    platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\DiscInfo", name, {1, value});
  }
  // Starts the ripper and waits for its track list (and the server check's answer, if a box).
  RealApp& startRipper(bool serverFound) {
    RealApp& app = start("ripper");
    main = app.waitForWindow("^ripper$");
    EXPECT_FALSE(main.isEmpty());
    if (!serverFound) {
      EXPECT_TRUE(app.waitFor([&] { return app.boxText("^ripper$").startsWith("Sorry: cannot retrieve CDDB servers"); }));
      // Return closes it (pressed again if a loaded machine lost the key).
      bool closed = false;
      for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
        app.key("Return");
        closed = app.waitFor([&] { return app.boxText("^ripper$").isEmpty(); }, 5000);
      }
      EXPECT_TRUE(closed);
      main = app.waitForWindow("^ripper$");  // the box has the same title: the window left is the main one
    } else {
      EXPECT_TRUE(app.waitFor([&] { return app.control("CommandGetCddbInfo").value_or(ProbedControl{}).enabled; }));
    }
    EXPECT_TRUE(app.waitFor([&] { return tracks(app).size() == 3; })) << tracks(app).join('|').toStdString();
    return app;
  }
  static QStringList tracks(RealApp& app) { return app.control("ListCdTracks").value_or(ProbedControl{}).items; }
  // The ripping buttons come back when a rip (or a run of them) has ended.
  static bool idle(RealApp& app) {
    const auto b = app.control("CommandRipCdTrack");
    return b && b->enabled;
  }
  void close(RealApp& app) {
    EXPECT_TRUE(app.closeWindow(main));
    EXPECT_EQ(app.finish(), 0);
    EXPECT_FALSE(app.errors().contains("ERROR: AddressSanitizer")) << app.errors().toStdString();
  }
  // The samples of a file as sox decodes them, 16-bit stereo.
  QByteArray soxPcm(const QString& path) {
    const QString raw = tempPath("raw/" + QFileInfo(path).fileName() + ".raw");
    runTool({"sox", path, "-t", "s16", "-c", "2", raw});
    return fileBytes(raw);
  }

  CdImage disc;
  QString main;
};

TEST_F(RipperRealWindow, RipAllWritesEveryTrackAsTheDiscHoldsIt) {
  RealApp& app = startRipper(false);
  const QString dest = tempPath("Music");
  QDir().mkpath(dest);
  ASSERT_TRUE(app.click("Button2"));  // "Rip all tracks..."
  ASSERT_TRUE(app.answerFileDialog("^Choose destination folder for ripped files$", dest));
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const QString wav = QStringLiteral("%1/Track%2.wav").arg(dest).arg(n);
    ASSERT_TRUE(app.waitForFile(wav, 60000));
    ASSERT_TRUE(app.waitFor([&] { return n < 3 || idle(app); }, 60000));
    const std::vector<int16_t>& pcm = disc.tracks[size_t(n - 1)].pcm;
    app.waitFor([&] { return soxPcm(wav).size() == qsizetype(pcm.size() * 2); });
    EXPECT_TRUE(soxPcm(wav) == QByteArray(reinterpret_cast<const char*>(pcm.data()), qsizetype(pcm.size() * 2)));
  }
  EXPECT_EQ(QDir(dest).entryList(QDir::Files | QDir::Hidden), QStringList({"Track1.wav", "Track2.wav", "Track3.wav"}));
  EXPECT_TRUE(app.waitFor([&] { return !app.control("LabelRippingProgress"); })) << "the progress label goes at 100 %";
  close(app);
}

TEST_F(RipperRealWindow, AlbumInformationNamesAndTagsAnMp3Rip) {
  CddbServer server(tempPath("server"));
  ASSERT_TRUE(server.start(180));
  server.setRules({CddbServer::rule("stat", "210 OK, status information follows\n.\n"),
                   CddbServer::rule("cddb query", "200 rock 01 The Band / The Album\n"),
                   CddbServer::rule("cddb read rock", "210 rock 01 CD database entry follows\n# xmcd\n"
                                                      "DTITLE=The Band / The Album\nDYEAR=1999\nDGENRE=Rock\n"
                                                      "TTITLE0=Song One\nTTITLE1=Song Two\nTTITLE2=Song Three\n.\n")});
  setDiscInfo("Servers", server.address());
  RealApp& app = startRipper(true);
  ASSERT_TRUE(app.click("CommandGetCddbInfo"));
  ASSERT_TRUE(app.waitFor([&] { return app.boxText("^ripper$").startsWith("This action may take a couple of minutes"); }));
  app.key("Return");
  auto label = [&](const QString& name) { return app.control(name).value_or(ProbedControl{}).text; };
  ASSERT_TRUE(app.waitFor([&] { return label("LabelAuthor") == "Author: The Band"; })) << label("LabelAuthor").toStdString();
  EXPECT_TRUE(becomes([&] { return label("LabelAlbumTitle"); }, QString("Album: The Album")));
  EXPECT_TRUE(becomes([&] { return label("LabelYear"); }, QString("Year: 1999")));
  EXPECT_TRUE(becomes([&] { return label("LabelGenre"); }, QString("Genre: Rock")));
  ASSERT_TRUE(app.waitFor([&] { return tracks(app).value(1).endsWith("] Song Two"); })) << tracks(app).join('|').toStdString();

  // MP3, the second track chosen with the keyboard, ripped into a folder picked once.
  ASSERT_TRUE(app.click("Option2"));
  ASSERT_TRUE(app.click("ListCdTracks"));
  app.key("Home");
  app.key("Down");
  ASSERT_TRUE(app.waitFor([&] { return app.control("ListCdTracks").value_or(ProbedControl{}).value == 1; }));
  const QString dest = tempPath("Music");
  QDir().mkpath(dest);
  ASSERT_TRUE(app.click("CommandRipCdTrack"));
  ASSERT_TRUE(app.answerFileDialog("^Choose destination folder for ripped files$", dest));
  const QString mp3 = dest + "/The Band - Song Two.mp3";
  ASSERT_TRUE(app.waitForFile(mp3, 60000));
  ASSERT_TRUE(app.waitFor([&] { return idle(app); }, 60000));
  QString tags;
  ASSERT_EQ(runTool({"/usr/bin/python3", "-c",  // the system Python carries mutagen
                     "import sys, mutagen.id3 as i; t = i.ID3(sys.argv[1]); "
                     "print(t['TPE1'], t['TIT2'], t['TALB'], t['TRCK'], sep='|')",
                     mp3},
                    &tags),
            0)
      << tags.toStdString();
  EXPECT_EQ(tags.trimmed(), "The Band|Song Two|The Album|2");
  EXPECT_TRUE(server.requests().filter("cddb read").value(0).contains("cddb read rock 01"));
  close(app);
}

}  // namespace
