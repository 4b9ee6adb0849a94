#pragma once
// The simple player's window on the stepped file device: the test moves the sound on, answers
// the dialogs and reads back what the window sent to the player.
#include "players/plenvic/frmMain3.h"

#include "components/player/testing/SteppedPlayback.h"
#include "components/audio/device/Devices.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"

#include <QRegularExpression>
#include <QStringList>

namespace plenvic::test {

using namespace platform::ui;
using namespace suite::test;

class PlenvicTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    audio::useSteppedFileOutput(tempPath("heard.wav"));
  }
  void TearDown() override {
    form_.reset();
    UiTest::TearDown();
  }
  // Starts the window as the program does (initialise, then show).
  frmMain3Form& f() {
    if (!form_) {
      form_ = std::make_unique<frmMain3Form>();
      form_->Initialize();
      form_->Show();
      form_->Amp3dj1().setCallTrace([this](const QString& call) { calls_ << call; });
    }
    return *form_;
  }
  QStringList takeCalls(const QString& prefix = {}) {
    QStringList out = prefix.isEmpty() ? calls_ : calls_.filter(QRegularExpression("^" + prefix));
    calls_.clear();
    return out;
  }
  QString presetsPath() const { return driveC() + "/PVX.dat"; }

  QString song(const QString& name, double seconds = 0.5) {
    const QString path = tempPath("music/" + name);
    EXPECT_TRUE(writeWav(path, sine(440, seconds)));
    return path;
  }
  void addFiles(const QStringList& paths) {
    script().answerOpen(paths);
    f().CommandAddSong1.Click();
  }
  QStringList names() {
    QStringList out;
    for (int i = 0; i < f().List2.ListCount(); ++i) out << f().List2.List(i);
    return out;
  }
  QStringList pool() {
    QStringList out;
    for (int i = 0; i < f().List1.ListCount(); ++i) out << f().List1.List(i);
    return out;
  }
  // Runs the sound on in steps and lets the player's events through.
  void advance(int ms) { ASSERT_TRUE(player::testing::playSteps(f().Amp3dj1(), ms, 50, false)); }
  // The paths loaded, in order.
  QStringList loads() {
    QStringList out;
    for (const QString& c : takeCalls("LoadSound")) out << c.section(", ", 1).chopped(1);
    return out;
  }

  std::unique_ptr<frmMain3Form> form_;
  QStringList calls_;
};

}  // namespace plenvic::test
