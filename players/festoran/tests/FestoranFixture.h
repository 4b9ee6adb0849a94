#pragma once
// The disc player's window over two image drives written in the test (real drives left out), on
// the stepped file device: the test moves the sound and the timers on, answers the boxes and
// reads back what the window asked of the player control.
#include "players/festoran/Form1.h"

#include "components/player/testing/SteppedPlayback.h"
#include "components/audio/device/Devices.h"
#include "components/cd/CdDrives.h"
#include "components/player/Amp3djErrors.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/CdImage.h"
#include "testsupport/Signals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <functional>
#include <memory>

namespace festoran::test {

using namespace platform::ui;
using suite::test::CdImage;
using suite::test::cdTrack;

class FestoranTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    audio::useSteppedFileOutput(tempPath("heard.wav"));
    qputenv("SUITE_CD_HARDWARE", "0");
    qputenv("SUITE_CD_IMAGES", "");
    // No lookup leaves the machine: a closed local port unless a test starts a server.
    setDiscInfo("Servers", "http://127.0.0.1:1/cddb.cgi");
  }
  void TearDown() override {
    form_.reset();
    qunsetenv("SUITE_CD_IMAGES");
    cd::CdDrives::instance().rescan();
    UiTest::TearDown();
  }
  static void setDiscInfo(const QString& name, const QString& value) {
    platform::SettingsStore::instance().setValue("SOFTWARE\\AudioSuite\\DiscInfo", name, {1, value});
  }
  CdImage disc(const QString& name, std::vector<suite::test::CdImageTrack> tracks) {
    CdImage image;
    image.tracks = std::move(tracks);
    EXPECT_TRUE(suite::test::writeCdImage(tempPath("images"), name, image));
    return image;
  }
  // Drive D: four tracks of 1.0, 1.6, 1.4 and 0.5 s, the third without CD-Text; drive E: three.
  void twoDiscs() {
    d = disc("d", {cdTrack(1.0, 440, "Opening"), cdTrack(1.6, 0, "Noise"), cdTrack(1.4, 660), cdTrack(0.5, 220, "Last")});
    e = disc("e", suite::test::cdTestTracks(3));
    qputenv("SUITE_CD_IMAGES", (d.cue + ";" + e.cue).toUtf8());
  }
  // Starts the window as the program does.
  Form1Form& open() {
    form_ = std::make_unique<Form1Form>();
    form_->Show();
    form_->Amp3dj1().setCallTrace([this](const QString& call) { calls_ << call; });
    return *form_;
  }
  // Starts it and answers the server check's message (no server in these tests).
  Form1Form& openReady() {
    script().answerMsgBox(vbOK);
    Form1Form& f = open();
    EXPECT_TRUE(waitUntil([this] { return script().pending() == 0; }));
    EXPECT_EQ(script().last().text, "Cannot actually retrieve CDDB servers");
    script().clearShown();
    return f;
  }
  Form1Form& f() { return *form_; }
  // The rows as "track|duration|title".
  QStringList rows() {
    QStringList out;
    for (int i = 1; i <= f().ListView1.ItemCount(); ++i) {
      ListItem r = f().ListView1.Item(i);
      out << r.Text() + "|" + r.SubItems(1) + "|" + r.SubItems(2);
    }
    return out;
  }
  QStringList labels() {
    return {f().LabelAuthor.Caption(), f().LabelAlbumTitle.Caption(), f().LabelGenre.Caption(), f().LabelYear.Caption()};
  }
  void select(int row) {
    f().ListView1.setSelectedItem(row > 0 ? f().ListView1.Item(row) : ListItem());
  }
  int selected() {
    ListItem r = f().ListView1.SelectedItem();
    return r.valid() ? r.Index() : 0;
  }
  QStringList takeCalls(const QString& prefix = {}) {
    QStringList out = prefix.isEmpty() ? calls_ : calls_.filter(QRegularExpression("^" + prefix));
    calls_.clear();
    return out;
  }
  // The tracks loaded since the last look ("CdLoadTrack(0, 0, 2)" gives 2).
  QList<int> loads() {
    QList<int> out;
    for (const QString& c : takeCalls("CdLoadTrack")) out << c.section(", ", 2).chopped(1).toInt();
    return out;
  }
  // The sound and the test clock on in 50 ms steps, the player's events and the timer between.
  void advance(int ms) { ASSERT_TRUE(player::testing::playSteps(f().Amp3dj1(), ms, 50)); }
  // Plays on until `count` more tracks were loaded (at most `maxMs`); the tracks loaded.
  QList<int> playUntilLoads(int count, int maxMs = 8000) {
    QList<int> out = loads();
    for (int done = 0; out.size() < count && done < maxMs; done += 50) {
      advance(50);
      out += loads();
    }
    return out;
  }
  // Lets queued events (the drive watcher, the lookup) run until `done` holds (bounded).
  static bool waitUntil(const std::function<bool()>& done, int ms = 30000) { return suite::test::processEventsUntil(done, ms); }
  static std::vector<float> asFloat(const std::vector<int16_t>& pcm) {
    std::vector<float> out;
    for (int16_t v : pcm) out.push_back(float(v) / 32768.0f);
    return out;
  }

  CdImage d, e;
  std::unique_ptr<Form1Form> form_;
  QStringList calls_;
};

}  // namespace festoran::test
