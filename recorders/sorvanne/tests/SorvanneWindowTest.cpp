// Sorvanne driven as a user would: its start-up, chrome and input panel, a take with a pause from
// a pipe source of the test server, the names of its files, its messages and the ways a take
// ends badly.
#include "recorders/sorvanne/Form1.h"

#include "components/audio/device/tests/PipeSource.h"
#include "components/audio/device/tests/PushInput.h"
#include "platform/ui/testing/UiTest.h"
#include "testsupport/Signals.h"
#include "testsupport/SoundServer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QSlider>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace platform::ui;
using namespace suite::test;

namespace {

// The window with its start-up written down as it runs.
class TracedForm1 : public sorvanne::Form1 {
public:
  // Each line holds the session format at the moment of the call and is added before the base
  // handler runs, so nested calls appear in the order they were entered.
  QStringList trace;
  // Written before Form1::Form_Load, so a reset made by the load itself comes after this line in
  // the trace.
  void Form_Load() override {
    trace << QString("load during format %1").arg(nSessionFormat);
    Form1::Form_Load();
  }

protected:
  // ResetSession leads here with nSessionFormat already holding the new format, so "reset 2" means
  // a change to format 2, not away from it.
  void SessionReset() override {
    trace << QString("reset %1").arg(nSessionFormat);
    Form1::SessionReset();
  }
};

// Two kinds of time are in play. TestClock moves the window's timers by hand, while sound from a
// server arrives in real time and is awaited with runUntil. Tests that only need the start step
// behind them advance the clock by 1000 ms.
class SorvanneWindow : public test::UiTest {
protected:
  // The window goes first, while what UiTest set up for it still stands.
  void TearDown() override {
    form_.reset();
    UiTest::TearDown();
  }
  // The reference is good until the next open() or form_.reset(), since form_ owns the window.
  TracedForm1& open() {
    form_ = std::make_unique<TracedForm1>();
    form_->Show();
    return *form_;
  }
  // Valid after open(); there is no null check.
  TracedForm1& f() { return *form_; }
  // Selects the input device whose name holds `name`; false when it is not listed.
  bool chooseDevice(const QString& name) {
    // The first match wins. Setting the index selects the device as a user's choice would, so the
    // window's own handler runs and may put up its message or go back to the earlier device.
    for (int i = 0; i < f().ComboInputDevices.ListCount(); ++i)
      if (f().ComboInputDevices.List(i).contains(name)) {
        f().ComboInputDevices.setListIndex(i);
        return true;
      }
    return false;
  }
  // Lets the recorder move what arrived into the file and raise its events until `done`.
  template <typename Pred>
  bool runUntil(Pred done) {
    // Events are delivered before each check, so `done` sees the window after its handlers ran.
    // Waiting without this would leave captions and buttons at their old state.
    return waitFor([&] {
      f().ActiveSoundRecorder1.deliverPendingEvents();
      return done();
    });
  }
  // Counts frames, not single samples: one second at 44100 Hz is 44100 whether mono or stereo.
  // Without a session it is 0, so waits on it simply go on.
  int64_t recorded() const {
    auto* s = form_->ActiveSoundRecorder1.currentSession();
    return s ? s->frames() : 0;
  }
  // A new window records a second into `folder` (made here), with a message box answered for
  // what comes next; the take's file, "" when it did not get that far.
  QString recordASecondInto(const QString& folder) {
    // Advancing the clock by 1000 ms runs the window's start step, which moves the session from
    // WAV to MP3. The answer for the message box is queued after the second has been recorded, so
    // it is kept for the failure the caller brings about next.
    TracedForm1& w = open();
    TestClock::advance(1000);
    QDir().mkpath(folder);
    w.Text1.setText(folder);
    w.CommandStartNewRecording.Click();
    if (!runUntil([&] { return recorded() >= 44100; })) return {};
    script().answerMsgBox(vbOK);
    return w.strRecordFile;
  }
  // Owned here so that a test can destroy the window early, as the one that changes the
  // environment does.
  std::unique_ptr<TracedForm1> form_;
};

// The caption is read through the concrete class, so each captioned class is tried in turn.
QString captionOf(Control* c) {
  if (auto* b = dynamic_cast<CommandButton*>(c)) return b->Caption();
  if (auto* l = dynamic_cast<Label*>(c)) return l->Caption();
  if (auto* fr = dynamic_cast<Frame*>(c)) return fr->Caption();
  return "?";
}

// Walks through the first second of the window's life, then its texts, its height toggle and the
// folder box. No sound server is asked for, so it runs on any machine.
TEST_F(SorvanneWindow, StartsUpInOrderWithItsCaptionsAndTogglesItsHeight) {
  TracedForm1& w = open();
  // The MP3 reset loads the window; the load's WAV reset runs inside it.
  EXPECT_EQ(w.trace, (QStringList{"reset 2", "load during format 2", "reset 1"}));
  // The inner WAV reset finishes last, which is why the window stands at format 1 although the
  // outer reset asked for 2.
  EXPECT_EQ(w.nSessionFormat, 1);
  EXPECT_TRUE(w.OptionWav.Value());
  w.trace.clear();
  // Checks both sides of the limit: nothing at 999 ms, the MP3 reset at exactly 1000 ms.
  TestClock::advance(999);
  EXPECT_TRUE(w.trace.isEmpty());
  TestClock::advance(1);
  EXPECT_EQ(w.trace, QStringList{"reset 2"});
  EXPECT_EQ(w.nSessionFormat, 2);
  EXPECT_TRUE(w.OptionMp3.Value());
  // The timer switches itself off in its first tick; the 5000 ms further down would otherwise
  // bring more resets into the trace.
  EXPECT_FALSE(w.Timer1.Enabled());
  // After the reset the slider shows the volume of the selected device and channel as the recorder
  // reports it.
  EXPECT_EQ(w.SliderVolume1.Value(), w.ActiveSoundRecorder1.InputChannelVolume(w.ComboInputDevices.ListIndex(),
                                                                                w.ComboInputChannels.ListIndex()));
  TestClock::advance(5000);
  EXPECT_EQ(w.trace, QStringList{"reset 2"}) << "the start step runs once";

  EXPECT_EQ(w.Caption(), "Sorvanne");
  EXPECT_EQ(w.BorderStyle(), vbBSNone);
  // One row for each control with a fixed text; an empty tip means that the control must have
  // none.
  struct Text {
    Control* control;
    QString caption, tip;
  };
  const Text texts[] = {{&w.Label11, "Sorvanne ", ""},
                        {&w.Button6, "?", "About"},
                        {&w.Button3, "-", "Min screen"},
                        {&w.Button1, "X", "Exit"},
                        {&w.CommandStartNewRecording, "Record", "Start recording"},
                        {&w.CommandPauseRecording, "Pause", "Pause/ Resume recording"},
                        {&w.CommandStopRecording, "Stop", "Stop recording"},
                        {&w.Button2, "Toggle", "Toggle up/ down"},
                        {&w.Frame1, "Target folder: ", ""},
                        {&w.Label1, "Target folder:", ""},
                        {&w.Frame2, "Input settings: ", ""},
                        {&w.Label2, "Input devices:", ""},
                        {&w.Label3, "Input channels for selected input device:", ""},
                        {&w.Label4, "Record Volume:", ""},
                        {&w.Command2, "...", ""}};
  for (const Text& t : texts) {
    // Names the control in a failure message, since all rows share the same two checks.
    SCOPED_TRACE(t.control->Name().toStdString());
    EXPECT_EQ(captionOf(t.control), t.caption);
    EXPECT_EQ(t.control->ToolTipText(), t.tip);
  }
  EXPECT_EQ(w.Label6.Caption(), "");
  EXPECT_TRUE(w.CommandStartNewRecording.Enabled());
  // Stop is enabled from the start, unlike after a finished take, when it is disabled until the
  // next one.
  EXPECT_TRUE(w.CommandStopRecording.Enabled());
  EXPECT_FALSE(w.CommandPauseRecording.Enabled());
  // The hidden parts lie beyond the width.
  for (Control* c : std::initializer_list<Control*>{&w.OptionMp3, &w.OptionWav, &w.LabelStatus, &w.LabelSize})
    EXPECT_GE(c->Left(), w.ScaleWidth()) << c->Name().toStdString();

  EXPECT_EQ(w.Height(), 5310);
  w.Button2.Click();
  EXPECT_EQ(w.Height(), 2265);
  EXPECT_EQ(w.Width(), 3825);
  w.Button2.Click();
  EXPECT_EQ(w.Height(), 5310);
  // A height that is neither of the two, as after a resize, goes to compact. So the toggle opens
  // the window fully from 2265 and folds it from 5310 and from 4000 alike.
  w.setHeight(4000);
  w.Button2.Click();
  EXPECT_EQ(w.Height(), 2265);
  // Compact, the button row still shows; the folder group does not.
  EXPECT_LE(w.CommandStartNewRecording.Top() + w.CommandStartNewRecording.Height(), 2265);
  // The folder group starts at or below the compact height, so the fold hides it whole.
  EXPECT_GE(w.Frame1.Top(), 2265);

  // The folder button: a cancel empties the folder.
  script().answerFolder("/tmp");
  w.Command2.Click();
  EXPECT_EQ(w.Text1.Text(), "/tmp");
  EXPECT_EQ(script().last().text, "Select target folder...");
  // An empty answer stands for Cancel in the folder browser.
  script().answerFolder("");
  w.Command2.Click();
  EXPECT_EQ(w.Text1.Text(), "");

  // Record without a folder.
  script().answerMsgBox(vbOK);
  // The folder was emptied by the cancel above, which is what makes this click end in the message.
  w.CommandStartNewRecording.Click();
  EXPECT_EQ(script().last().text, "ERROR: please set the target folder/ path for your recording(s).");
  EXPECT_EQ(script().last().buttons, vbOKOnly);
  EXPECT_FALSE(w.ActiveSoundRecorder1.Recording());
}

// Checks the volume at the server and not in the window, so a slider that moves without reaching
// the device fails here.
TEST_F(SorvanneWindow, ListsTheServersDevicesAndSetsTheRecordVolume) {
  if (!serverRunning()) GTEST_SKIP() << "no PulseAudio server";
  // Both sources exist before the window opens and so are in its list; one of them is taken away
  // later.
  PipeSource pipe(tempDir()), gone(tempDir());
  ASSERT_TRUE(pipe.ok() && gone.ok());
  TracedForm1& w = open();
  ASSERT_TRUE(chooseDevice(pipe.name()));
  const int chosen = w.ComboInputDevices.ListIndex();
  // nLastInputDevice holds the last device that could be selected, and is what the window returns
  // to when a later choice fails.
  EXPECT_EQ(w.nLastInputDevice, chosen);
  ASSERT_EQ(w.ComboInputChannels.ListCount(), 1);  // a source without ports: one channel
  EXPECT_EQ(w.ComboInputChannels.ListIndex(), 0);

  // The volume follows the slider however it moves: a drag, a key, a click on its track.
  auto volumeIs = [&](int percent) {
    // The space before the number matters: "140%" contains "40%" but not " 40%". The wait is
    // needed because the server takes the change in its own time.
    return waitFor([&] {
      QString out;
      runTool({"pactl", "get-source-volume", pipe.name()}, &out);
      return out.contains(QString(" %1%").arg(percent));
    });
  };
  // Setting the value and calling the handler by hand plays the part of a drag.
  w.SliderVolume1.setValue(40);
  w.SliderVolume1.Scroll();
  ASSERT_TRUE(volumeIs(40));
  QWidget* slider = w.SliderVolume1.widget();
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  // Sent to the real Qt widget, so the path from a key press to the handler is covered too; one
  // step takes 40 to 41.
  QApplication::sendEvent(slider, &right);
  EXPECT_EQ(w.SliderVolume1.Value(), 41);
  EXPECT_TRUE(volumeIs(41)) << "a key";
  // What a click on the track beside the thumb does: a page towards the click.
  static_cast<QSlider*>(slider)->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // The size of a page step is left open, so the check is for a move to the right and then for the
  // same value at the server.
  ASSERT_GT(w.SliderVolume1.Value(), 41);
  EXPECT_TRUE(volumeIs(w.SliderVolume1.Value())) << "a click on the track";

  // A device that went after the list was made.
  const QString goneName = gone.name();
  // The index is remembered because the list is not rebuilt when the device goes: the entry stays
  // and leads to nothing.
  int goneIndex = -1;
  for (int i = 0; i < w.ComboInputDevices.ListCount(); ++i)
    if (w.ComboInputDevices.List(i).contains(goneName)) goneIndex = i;
  ASSERT_GE(goneIndex, 0);
  gone.unload();
  // Until the control has heard of it from the server.
  ASSERT_TRUE(waitFor([&] { return w.ActiveSoundRecorder1.SelectInputDevice(goneIndex) != 0; }));
  script().answerMsgBox(vbOK);
  ASSERT_TRUE(chooseDevice(goneName));
  // Exactly one message: going back to the earlier device must not raise a second one.
  EXPECT_EQ(script().shownOf(DialogScript::Kind::MsgBox).size(), 1u);
  EXPECT_EQ(script().last().text, "The selected device is not accessible");
  // The remembered device, the list and the channels all stand as before the failed choice.
  EXPECT_EQ(w.nLastInputDevice, chosen);
  EXPECT_EQ(w.ComboInputDevices.ListIndex(), chosen);
  EXPECT_EQ(w.ComboInputChannels.ListCount(), 1);
}

// Records 10 seconds, pauses, resumes and records 5 more, then checks the buttons at each stage
// and the finished file with ffprobe.
TEST_F(SorvanneWindow, ATakeWithAPauseIsOneDatedMp3) {
  if (!serverRunning() || !haveTool("ffprobe")) GTEST_SKIP() << "no PulseAudio server or ffprobe";
  PipeSource pipe(tempDir());
  ASSERT_TRUE(pipe.ok());
  TracedForm1& w = open();
  TestClock::advance(1000);
  ASSERT_TRUE(chooseDevice(pipe.name()));
  QDir().mkpath(tempPath("takes"));
  w.Text1.setText(tempPath("takes"));

  w.CommandStartNewRecording.Click();
  EXPECT_FALSE(w.CommandStartNewRecording.Enabled()) << "a second click starts nothing";
  // Pause becomes available when the recorder reports the start, not at the click, hence the wait.
  ASSERT_TRUE(runUntil([&] { return w.CommandPauseRecording.Enabled(); }));
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Recording...");
  EXPECT_EQ(w.CommandPauseRecording.Caption(), "Pause");
  pipe.feed(sine(440, 10, 44100, 2, 0.3));
  pipe.join();
  // 10 * 44100 = 441000 frames, so the pause comes after all of the first tone.
  ASSERT_TRUE(runUntil([&] { return recorded() >= 10 * 44100; }));

  w.CommandPauseRecording.Click();
  // The caption changes with the recorder's event, so it tells that the pause has really begun.
  ASSERT_TRUE(runUntil([&] { return w.CommandPauseRecording.Caption() == "Resume"; }));
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Paused");
  EXPECT_FALSE(w.CommandStartNewRecording.Enabled());
  w.CommandPauseRecording.Click();
  ASSERT_TRUE(runUntil([&] { return w.CommandPauseRecording.Caption() == "Pause"; }));
  pipe.feed(sine(440, 5, 44100, 2, 0.3));
  pipe.join();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 15 * 44100; }));

  // Taken while the take still runs, so the checks below look at the file this take was started
  // with.
  const QString path = w.strRecordFile;
  w.CommandStopRecording.Click();
  EXPECT_FALSE(w.CommandPauseRecording.Enabled());
  ASSERT_TRUE(runUntil([&] { return w.CommandStartNewRecording.Enabled(); }));
  EXPECT_EQ(w.LabelStatus.Caption(), "Status: Idle");
  EXPECT_FALSE(w.CommandStopRecording.Enabled());

  EXPECT_EQ(QFileInfo(path).dir().path(), tempPath("takes"));
  // Six groups of digits: date, then time, as in 03_07_2014_21_05_09.mp3.
  EXPECT_TRUE(QRegularExpression("^\\d{2}_\\d{2}_\\d{4}_\\d{2}_\\d{2}_\\d{2}\\.mp3$").match(QFileInfo(path).fileName()).hasMatch())
      << path.toStdString();
  // One file in all: resuming goes on in the same file and starts no second one.
  EXPECT_EQ(QDir(tempPath("takes")).entryList(QDir::Files).size(), 1);
  const auto p = probeAudio(path);
  EXPECT_EQ(p.value("codec_name"), "mp3");
  EXPECT_EQ(p.value("sample_rate"), "44100");
  EXPECT_EQ(p.value("channels"), "2");
  EXPECT_EQ(p.value("bit_rate"), "128000");
  // 10 + 5 seconds of sound, with half a second allowed for buffers and MP3 framing.
  EXPECT_NEAR(p.value("duration").toDouble(), 15.0, 0.5);
  // The last size shown must be that of the finished file, so the size has to be reported again
  // after the encoder wrote its end.
  EXPECT_EQ(w.LabelSize.Caption(), QString("Recording size in bytes: %1").arg(QFileInfo(path).size()));
  EXPECT_EQ(w.Label6.Caption(), "Recording duration: 00:00:15");
}

// Uses pushed samples and a fixed clock in place of a sound server, so two takes can fall in the
// same second.
TEST_F(SorvanneWindow, NamesNeverRepeatAndDurationsRunPastADay) {
  TracedForm1& w = open();
  TestClock::advance(1000);
  // Inputs pushed by the test, at a fixed moment.
  PushInput* input = nullptr;
  // The factory writes the address of the input it makes to `input`, so the pointer is good after
  // Record and belongs to the current take.
  w.ActiveSoundRecorder1.setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&input));
  // 7 March 2014, 21:05:09, for each take: the dated names would be equal if nothing told them
  // apart.
  w.now = [] { return QDateTime(QDate(2014, 3, 7), QTime(21, 5, 9)); };
  w.Text1.setText(tempDir());
  QStringList files;
  QByteArray firstSum;
  for (int take = 0; take < 2; ++take) {
    w.CommandStartNewRecording.Click();
    ASSERT_TRUE(w.ActiveSoundRecorder1.Recording());
    // 440 Hz in the first take and 880 Hz in the second, so that a file written over would change
    // its checksum.
    input->push(sine(440 * (take + 1), 0.5, 44100, 2).samples);
    w.CommandStopRecording.Click();
    w.ActiveSoundRecorder1.deliverPendingEvents();
    files << w.strRecordFile;
    if (take == 0) firstSum = QCryptographicHash::hash(fileBytes(files[0]), QCryptographicHash::Sha1);
  }
  // The month comes before the day, and the second take of the same second gets "_2" before the
  // extension.
  EXPECT_EQ(files, (QStringList{tempPath("03_07_2014_21_05_09.mp3"), tempPath("03_07_2014_21_05_09_2.mp3")}));
  // The first file has the same bytes as before the second take began.
  EXPECT_EQ(QCryptographicHash::hash(fileBytes(files[0]), QCryptographicHash::Sha1), firstSum);
  EXPECT_TRUE(QFileInfo(files[1]).size() > 0);

  // Pressed in the first second after start: still MP3 data in the ".mp3" file.
  TracedForm1& early = *form_;
  // Brings back the WAV format that the window has until its start step, without opening a second
  // window.
  early.ResetSession(1);
  early.CommandStartNewRecording.Click();
  input->push(sine(440, 0.5, 44100, 2).samples);
  early.CommandStopRecording.Click();
  if (haveTool("ffprobe")) EXPECT_EQ(probeAudio(early.strRecordFile).value("codec_name"), "mp3");

  // Part seconds are cut off, not rounded: 3599999 ms is 59 minutes 59.999 seconds and shows
  // 00:59:59. Hours are not wrapped into days: 360000000 / 3600000 = 100.
  for (auto [ms, text] : std::initializer_list<std::pair<qint64, QString>>{
           {3599999, "00:59:59"}, {360000000, "100:00:00"}, {0, "00:00:00"}}) {
    w.ActiveSoundRecorder1_RecordingDuration(ms);
    EXPECT_EQ(w.Label6.Caption(), "Recording duration: " + text);
  }
  // Stop and Pause with nothing recording.
  w.CommandStopRecording.Click();
  EXPECT_FALSE(w.CommandPauseRecording.Enabled());
  EXPECT_EQ(w.ActiveSoundRecorder1.PauseRecording(), audio::BadArgument);
}

// Runs on a sound server of its own, since killing the shared one would take it from the other
// tests.
TEST_F(SorvanneWindow, TheServerStoppedMidTakeIsToldAndARecordWithoutItLeavesNoFile) {
  OwnSoundServer own;
  if (!own.ok() || !haveTool("ffprobe")) GTEST_SKIP() << "no pulseaudio or ffprobe";
  // Comes before the window is opened, so that the window connects to this server.
  own.use();
  const QString folder = tempPath("takes");
  const QString path = recordASecondInto(folder);
  ASSERT_FALSE(path.isEmpty());
  TracedForm1& w = f();
  own.kill();
  // Record being enabled again is the sign that the stop was handled, message included.
  ASSERT_TRUE(runUntil([&] { return w.CommandStartNewRecording.Enabled(); }));
  EXPECT_EQ(script().last().text, QString("Recording session failed due to error %1").arg(audio::DeviceLost));
  EXPECT_FALSE(w.CommandStopRecording.Enabled());
  EXPECT_FALSE(w.CommandPauseRecording.Enabled());
  // A little less than the recorded second is accepted, but the file must be complete enough to
  // decode.
  EXPECT_GE(probeAudio(path).value("duration").toDouble(), 0.9);
  EXPECT_TRUE(decodesCleanly(path));

  // Record with the server gone: the message, and no file (the earlier take untouched).
  const QByteArray before = fileBytes(path);
  script().answerMsgBox(vbOK);
  w.CommandStartNewRecording.Click();
  // The number at the end is left open; the test asks for a message about the start.
  EXPECT_TRUE(script().last().text.startsWith("Cannot start recording due to error")) << script().last().text.toStdString();
  EXPECT_EQ(QDir(folder).entryList({"*.mp3"}), QStringList{QFileInfo(path).fileName()});
  EXPECT_EQ(fileBytes(path), before);
}

// The folder goes while the file in it is open. The take must end by itself and its sound must be
// found again under the path named in the message.
TEST_F(SorvanneWindow, AFolderRemovedMidTakeStopsItAndTheTakeIsKeptWhereTheMessageSays) {
  if (!serverRunning() || !haveTool("ffprobe")) GTEST_SKIP() << "no PulseAudio server or ffprobe";
  const QString folder = tempPath("removed");
  const QString path = recordASecondInto(folder);
  ASSERT_FALSE(path.isEmpty());
  TracedForm1& w = f();
  // Deletes the open file along with its folder, so the kept file has to be made anew at the same
  // path.
  ASSERT_TRUE(QDir(folder).removeRecursively());
  ASSERT_TRUE(runUntil([&] { return w.CommandStartNewRecording.Enabled(); }));
  EXPECT_EQ(script().last().text, "Recording stopped: the file " + path +
                                      " (or its folder) was removed while recording. What was recorded is saved in " +
                                      path + ".");
  EXPECT_FALSE(w.CommandStopRecording.Enabled());
  EXPECT_FALSE(w.CommandPauseRecording.Enabled());
  const auto* session = w.ActiveSoundRecorder1.currentSession();
  // The session can still be asked after the stop. Its length is frames over rate: 66150 frames at
  // 44100 Hz are 1.5 seconds.
  const double seconds = double(session->frames()) / session->settings().sampleRate;
  EXPECT_GE(seconds, 1.0);
  EXPECT_NEAR(probeAudio(path).value("duration").toDouble(), seconds, 0.1) << "all that was recorded";
  EXPECT_TRUE(decodesCleanly(path));
}

// Three endings in one window: the source vanishes in mid-take, Record is pressed with that source
// still chosen, and the window is closed during a take.
TEST_F(SorvanneWindow, FailuresSaySoAndKeepWhatWasRecorded) {
  if (!serverRunning() || !haveTool("ffprobe")) GTEST_SKIP() << "no PulseAudio server or ffprobe";
  // The source goes in the middle of a take.
  auto pipe = std::make_unique<PipeSource>(tempDir());
  // A second source, used for the last take after the first one is gone.
  PipeSource again(tempDir());
  ASSERT_TRUE(pipe->ok() && again.ok());
  TracedForm1& w = open();
  TestClock::advance(1000);
  ASSERT_TRUE(chooseDevice(pipe->name()));
  w.Text1.setText(tempDir());
  w.CommandStartNewRecording.Click();
  pipe->feed(sine(440, 2, 44100, 2, 0.3));
  pipe->join();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 2 * 44100; }));
  const QString path = w.strRecordFile;
  script().answerMsgBox(vbOK);
  // Destroying the object removes the source from the server while the take runs.
  pipe.reset();
  ASSERT_TRUE(runUntil([&] { return !w.ActiveSoundRecorder1.Recording(); }));
  // Recording() can turn false before the stop event has been handled; this delivers what is left
  // so that the message and the buttons are up to date.
  w.ActiveSoundRecorder1.deliverPendingEvents();
  EXPECT_EQ(script().last().text, QString("Recording session failed due to error %1").arg(audio::DeviceLost));
  EXPECT_TRUE(w.CommandStartNewRecording.Enabled());
  EXPECT_TRUE(decodesCleanly(path));
  // Record with the vanished source still chosen: the message, and no new file.
  const QStringList files = QDir(tempDir()).entryList(QDir::Files);
  script().answerMsgBox(vbOK);
  w.CommandStartNewRecording.Click();
  EXPECT_EQ(script().last().text, QString("Cannot start recording due to error %1").arg(audio::NoDevice));
  // The list is the same as before the click, so a failed start leaves no empty file behind.
  EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files), files);

  // A take the window system closes: the file is finished before the window goes.
  ASSERT_TRUE(chooseDevice(again.name()));
  w.CommandStartNewRecording.Click();
  again.feed(sine(440, 1, 44100, 2, 0.3));
  again.join();
  ASSERT_TRUE(runUntil([&] { return recorded() >= 44100; }));
  const QString closed = w.strRecordFile;
  // No Stop before it: closing the window has to finish the file by itself.
  w.Unload();
  EXPECT_NEAR(probeAudio(closed).value("duration").toDouble(), 1.0, 0.2);
  EXPECT_TRUE(decodesCleanly(closed));
}

// Points the sound library at a socket that does not exist, so this runs the same with or without
// a server on the machine.
TEST_F(SorvanneWindow, WithoutACaptureDeviceRecordSaysItCannotStart) {
  const QByteArray saved = qgetenv("PULSE_SERVER");
  // Set before the window opens, because the window lists its devices while it loads.
  qputenv("PULSE_SERVER", QString("unix:" + tempDir() + "/no-server").toUtf8());
  TracedForm1& w = open();
  TestClock::advance(1000);
  EXPECT_EQ(w.ComboInputDevices.ListCount(), 0);
  EXPECT_EQ(w.ComboInputChannels.ListCount(), 0);
  w.Text1.setText(tempDir());
  script().answerMsgBox(vbOK);
  w.CommandStartNewRecording.Click();
  EXPECT_EQ(script().last().text, QString("Cannot start recording due to error %1").arg(audio::NoServer));
  EXPECT_TRUE(w.CommandStartNewRecording.Enabled());
  EXPECT_TRUE(QDir(tempDir()).entryList({"*.mp3"}).isEmpty());
  // The window is destroyed while the changed variable still holds, so nothing in it can reach the
  // real server on the way out.
  form_.reset();
  // The variable is removed if it was unset or empty before, so later tests find no leftover
  // value.
  if (saved.isEmpty()) qunsetenv("PULSE_SERVER");
  else qputenv("PULSE_SERVER", saved);
}

}  // namespace
