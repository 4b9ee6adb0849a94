// The main window's input devices on the test command's sound server: the lists rebuilt by the
// "Input Volume:" double-click and Timer3, the input volume slider against the server's source
// volume, the balance of the recording input, and the sound settings command.
#include "WindowFixture.h"

#include "components/audio/device/tests/PipeSource.h"
#include "components/audio/device/tests/PushInput.h"
#include "testsupport/SoundServer.h"

#include <QRegularExpression>

namespace quorvel::test {
namespace {

class InputDevicesTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (!serverRunning()) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  }
  // The list entries naming `server` (a source's server name).
  int entriesOf(const QString& server) {
    frmMainForm& w = win();
    int n = 0;
    for (int i = 0; i < w.cmbDevInput.ListCount(); ++i) {
      w.AudioRecord_->setDevice(w.cmbDevInput.ItemData(i));
      n += w.AudioRecord_->DeviceServerName() == server;
    }
    return n;
  }
  // Selects the source as the user's choice would (the list's Click).
  void choose(const QString& server) {
    frmMainForm& w = win();
    for (int i = 0; i < w.cmbDevInput.ListCount(); ++i) {
      w.AudioRecord_->setDevice(w.cmbDevInput.ItemData(i));
      if (w.AudioRecord_->DeviceServerName() == server) return w.cmbDevInput.setListIndex(i);
    }
    ADD_FAILURE() << "not listed: " << server.toStdString();
  }
  QString sourceVolume(const QString& server) {
    QString out;
    runTool({"pactl", "get-source-volume", server}, &out);
    return out;
  }
};

TEST_F(InputDevicesTest, ListsHoldEachSourceOnceAndTheSliderSetsItsVolume) {
  PipeSource a(tempDir()), b(tempDir());
  ASSERT_TRUE(a.ok() && b.ok());
  frmMainForm& w = win();
  ASSERT_TRUE(waitFor([&] { return w.AudioRecord_->DeviceCount() >= 2; }, 5000));
  w.Label1.DblClick();
  w.Label1.DblClick();
  w.Timer3.setEnabled(true);
  TestClock::advance(3000);
  EXPECT_EQ(entriesOf(a.name()), 1);
  EXPECT_EQ(entriesOf(b.name()), 1);
  EXPECT_EQ(entriesOf("suite_null.monitor"), 1);

  choose(a.name());
  EXPECT_EQ(w.editor().Recorder().Device(), a.name()) << "the editor records from the chosen input";
  w.sldrVolumeInp.setValue(32768);
  EXPECT_EQ(w.sldrVolumeInp.ToolTipText(), "Set input volume: 32768");
  ASSERT_TRUE(waitFor([&] { return sourceVolume(a.name()).contains("50%"); }, 5000)) << sourceVolume(a.name()).toStdString();

  // A change made elsewhere reaches the slider at the next refresh.
  runTool({"pactl", "set-source-volume", a.name(), "25%"});
  ASSERT_TRUE(waitFor([&] {
    TestClock::advance(1000);
    return std::abs(w.sldrVolumeInp.Value() - 16384) <= 1;
  }, 5000)) << w.sldrVolumeInp.Value();
  EXPECT_EQ(w.AudioRecord_->DeviceServerName(), a.name()) << "the refresh keeps the chosen device";
}

TEST_F(InputDevicesTest, TheSliderStartsAtTheSourcesVolumeAndEqualNamesAreToldApart) {
  OwnSoundServer own;
  if (!own.ok()) GTEST_SKIP() << "no pulseaudio";
  own.use();
  ASSERT_EQ(runTool({"pactl", "set-source-volume", "own_null.monitor", "30%"}), 0);
  // A second null sink: its monitor has the same description as the first one's.
  ASSERT_EQ(runTool({"pactl", "load-module", "module-null-sink", "sink_name=own_other"}), 0);
  frmMainForm& w = win();
  EXPECT_NEAR(w.sldrVolumeInp.Value(), 19661, 2) << "30 % from the start, before any double-click" << w.cmbSrcInput.ListCount() << " " << w.cmbSrcInput.ListIndex() << " dev " << w.cmbDevInput.ListIndex() << " vol " << w.AudioRecord_->SourceVolume();
  QStringList names;
  for (int i = 0; i < w.cmbDevInput.ListCount(); ++i) names << w.cmbDevInput.List(i);
  EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << names.join(" | ").toStdString();
  EXPECT_TRUE(names.contains("Monitor of Null Output (own_null.monitor)")) << names.join(" | ").toStdString();
  EXPECT_TRUE(names.contains("Monitor of Null Output (own_other.monitor)")) << names.join(" | ").toStdString();
}

TEST_F(InputDevicesTest, BalanceAtZeroLeavesOnlyTheLeftChannelInARecording) {
  PipeSource pipe(tempDir(), 48000, 2);
  ASSERT_TRUE(pipe.ok());
  frmMainForm& w = win();
  ASSERT_TRUE(waitFor([&] { return w.AudioRecord_->DeviceCount() >= 1; }, 5000));
  w.Label1.DblClick();
  choose(pipe.name());
  w.editor().MixerDevice().Lines().setBalance(0);
  ASSERT_TRUE(waitFor([&] { return w.editor().MixerDevice().Lines().Balance() == 0; }, 5000));
  // The change goes to the server without waiting: the take starts once the server has it.
  ASSERT_TRUE(waitFor([&] { return sourceVolume(pipe.name()).contains(QRegularExpression("front-right: 0 /")); }, 5000))
      << sourceVolume(pipe.name()).toStdString();

  w.Image54.Click();
  ASSERT_TRUE(w.editor().recording());
  pipe.feed(sine(500, 3.0, 48000, 2, 0.5));
  ASSERT_TRUE(waitFor([&] { return w.editor().recordingPosition() >= 96000; }, 15000));
  w.Image3.Click();
  const int64_t n = w.editor().Position().TotalSamples();
  std::vector<float> all(size_t(n * 2));
  w.editor().document().read(0, n, all.data());
  Sound s{48000, 2, all};
  EXPECT_GT(peak(s.channel(0)), 0.3);
  EXPECT_LT(peak(s.channel(1)), 0.001);
}

TEST_F(InputDevicesTest, SoundControlShowsTheNoteThenStartsTheDesktopsTool) {
  frmMainForm& w = win();
  setDesktopToolCandidates(DesktopTool::SoundSettings, {{"pavucontrol-missing-here"}, {"true"}});
  script().answerMsgBox(vbOK);
  w.mnuWinsControl.choose();
  EXPECT_EQ(script().last().title, "Important info...");
  EXPECT_TRUE(script().last().text.startsWith(
      "If you change either the 'Record Source' or the 'Input Volume', via the Windows Sound Control, please DOUBLE "
      "CLICK the 'Input Volume' label on the main interface to refresh the volume slider (after exiting)!\r\n\r\n"));
  ASSERT_EQ(StartLog::entries().size(), 1u);
  EXPECT_TRUE(StartLog::entries()[0].program.endsWith("true"));
  // None installed: nothing starts, nothing is said.
  setDesktopToolCandidates(DesktopTool::SoundSettings, {{"pavucontrol-missing-here"}});
  StartLog::clear();
  script().answerMsgBox(vbOK);
  w.mnuWinsControl.choose();
  EXPECT_TRUE(StartLog::entries().empty());
}

}  // namespace
}  // namespace quorvel::test
