#pragma once
// The ripper's window over image drives written in the test; real drives left out.
#include "components/cd/CdDrives.h"
#include "platform/core/SettingsStore.h"
#include "components/discinfo/frmDiscEntry.h"
#include "platform/ui/testing/UiTest.h"
#include "rip_convert/ripper/Form1.h"
#include "testsupport/CdImage.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <functional>
#include <memory>

namespace ripper::test {

using suite::test::CdImage;

class RipperTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    qputenv("SUITE_CD_HARDWARE", "0");
    qputenv("SUITE_CD_IMAGES", "");
    // No lookup leaves the machine: a closed local port unless a test starts a server.
    platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\DiscInfo", "Servers",
                                                 {1, "http://127.0.0.1:1/cddb.cgi"});
  }
  void TearDown() override {
    form.reset();
    qunsetenv("SUITE_CD_IMAGES");
    cd::CdDrives::instance().rescan();
    UiTest::TearDown();
  }
  CdImage makeDisc(const QString& name, std::vector<suite::test::CdImageTrack> tracks) {
    CdImage image;
    image.tracks = std::move(tracks);
    EXPECT_TRUE(suite::test::writeCdImage(tempPath("images"), name, image));
    return image;
  }
  void useImages(const QStringList& cues) { qputenv("SUITE_CD_IMAGES", cues.join(';').toUtf8()); }
  // Loads the window (start-up runs).
  Form1& open() {
    form = std::make_unique<Form1>();
    form->Show();
    return *form;
  }
  // Loads the window and answers the start-up server check's "Sorry" (no server in these tests).
  Form1& openReady() {
    script().answerMsgBox(platform::ui::vbOK);
    Form1& f = open();
    EXPECT_TRUE(waitUntil([this] { return script().pending() == 0; }));
    script().clearShown();
    return f;
  }
  QStringList items() {
    QStringList out;
    for (int k = 0; k < form->ListCdTracks.ListCount(); ++k) out << form->ListCdTracks.List(k);
    return out;
  }
  // Lets queued events run until `done` holds (bounded by a minute).
  static bool waitUntil(const std::function<bool()>& done) { return suite::test::processEventsUntil(done, 60000); }
  bool idle() { return form->CommandRipCdTrack.Enabled() && !form->CommandCancelRipping.Visible(); }
  bool waitRipsDone() {
    return waitUntil([this] { return !form->ActiveSoundRecorder1.CdRipping() && idle() && !form->rip_all; });
  }
  static QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  std::unique_ptr<Form1> form;
};

}  // namespace ripper::test
