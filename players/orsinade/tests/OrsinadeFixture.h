#pragma once
// The two-deck player's window on the stepped file device: the test moves the sound and the
// window's clock on together, answers the dialogs and reads back what went to the player.
#include "players/orsinade/frmEditor.h"

#include "components/player/testing/SteppedPlayback.h"
#include "components/audio/device/Devices.h"
#include "components/player/Amp3djErrors.h"
#include "platform/core/Paths.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace orsinade::test {

using namespace platform::ui;
using namespace suite::test;

class OrsinadeTest : public platform::ui::test::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    heard_ = tempPath("heard.wav");
    audio::useSteppedFileOutput(heard_);
  }
  void TearDown() override {
    form_.reset();
    player::Amp3dj::injectFailure("InitPlayers", 0, 0);
    player::Amp3dj::injectFailure("SetTempo", 0, 0);
    audio::forceNoOutputDevices(false);
    UiTest::TearDown();
  }

  // The window as the program starts it; every call to the player is traced from the start.
  frmEditorForm& f() {
    if (!form_) {
      form_ = std::make_unique<frmEditorForm>();
      form_->DJC.setCallTrace([this](const QString& call) { calls_ << call; });
      form_->Initialize();
      form_->Show();
    }
    return *form_;
  }
  player::Amp3dj& djc() { return f().DJC; }

  QStringList takeCalls(const QString& prefix = {}) {
    QStringList out = prefix.isEmpty() ? calls_ : calls_.filter(QRegularExpression("^" + QRegularExpression::escape(prefix)));
    calls_.clear();
    return out;
  }

  // A tone of `seconds` in the music folder.
  QString song(const QString& name, double seconds = 1.0, double hz = 440) {
    const QString path = tempPath("music/" + name);
    EXPECT_TRUE(writeWav(path, sine(hz, seconds)));
    return path;
  }
  // Songs appended to the master playlist as Add File does (nothing selected: at the end).
  void addSongs(const QStringList& paths) {
    for (const QString& p : paths) {
      script().answerOpen({p});
      f().BtnAddPL1.Click();
    }
  }
  QStringList lines() {
    QStringList out;
    for (int i = 0; i < f().PlayList1.ListCount(); ++i) out << f().PlayList1.List(i);
    return out;
  }
  // The playlist's paths in order.
  QStringList items() {
    QStringList out;
    for (int i = 0; i < djc().PlayListGetCount(2); ++i) out << djc().PlayListGetItemString(2, int16_t(i), 0);
    return out;
  }
  void loadDeck(int d, int line) {
    f().PlayList1.setListIndex(line);
    (d == 0 ? f().BtnLoadDeckA : f().BtnLoadDeckB).Click();
    settle();
  }

  // Moves the sound and the window's clock on by `ms`, in 10 ms steps, letting the events through.
  void advance(int ms) { ASSERT_TRUE(player::testing::playSteps(djc(), ms, 10)); }
  // Lets queued player events through without moving the clock.
  void settle() {
    djc().deliverPendingEvents();
    DoEvents();
  }
  // Ends the window and returns what the decks played.
  Sound heard() {
    form_.reset();
    return readWav(heard_);
  }
  // Polls `pred` (letting events through) until it holds; for work done on other threads.
  bool waitFor(const std::function<bool()>& pred, int ms = 20000) { return processEventsUntil(pred, ms); }
  // Frames [from, from + count) of channel 0.
  static std::vector<float> slice(const Sound& s, int64_t from, int64_t count) {
    std::vector<float> out;
    for (int64_t i = from; i < from + count && i < s.frames(); ++i) out.push_back(s.samples[size_t(i * s.channels)]);
    return out;
  }
  QString scratchPicture() const { return platform::paths::scratchFile("mine.bmp"); }

  std::unique_ptr<frmEditorForm> form_;
  QStringList calls_;
  QString heard_;
};

}  // namespace orsinade::test
