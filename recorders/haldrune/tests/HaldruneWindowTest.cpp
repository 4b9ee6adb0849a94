// Haldrune driven as a user would, offscreen: simple and timed recordings into files read back
// with soxi, ffprobe and a WAV reader; pause, the stops, the silence stop, the countdown, the
// messages; the Configuration tab and the View menu; the player panel's equaliser and volume.
#include "HaldruneFixture.h"

#include "components/audio/device/tests/PipeSource.h"
#include "components/player/testing/SteppedPlayback.h"
#include "recorders/haldrune/RecorderRules.h"
#include "shared/ConvertChoices.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/SoundServer.h"

#include <QFile>
#include <QFileInfo>


namespace haldrune::test {
namespace {

// The tests share the inherited helpers. The window is shown by the first w() call in a test, so
// anything meant to influence its start has to be set up before that call.
class HaldruneWindow : public HaldruneTest {};

TEST_F(HaldruneWindow, StartsOnConfigurationWithTheDefaults) {
  frmMainForm& f = w();
  EXPECT_EQ(f.Caption(), "Haldrune v7.6");
  EXPECT_EQ(f.SSTab1.Tab(), 3);
  EXPECT_TRUE(f.mnuFire.Checked());
  EXPECT_EQ(f.AV3.Style(), 3);
  EXPECT_TRUE(f.Frame12.Visible());
  EXPECT_FALSE(f.frmBitrate.Visible());
  EXPECT_EQ(f.Text4.Text(), "16");
  EXPECT_EQ(f.my_rate, 44100);
  EXPECT_EQ(f.my_channels, 2);
  EXPECT_EQ(f.List2.ListCount(), 42);
  EXPECT_EQ(f.List2.List(0), "2 minutes");
  EXPECT_EQ(f.List2.List(41), "300 minutes");
  // Button8_Click compares the box with exactly this text to refuse a timed start without a
  // duration, so changing the prompt in one place would let such a start through to the countdown.
  EXPECT_EQ(f.List2.Text(), "Select duration...");
  EXPECT_EQ(f.List3.Text(), "Not selected...");
  EXPECT_EQ(f.List4.ListCount(), 7);
  EXPECT_EQ(f.Text1.Text(), "My_Simple_Recording");
  EXPECT_EQ(f.Text5.Text(), "My_Timed_Recording");
  EXPECT_TRUE(f.Timer7.Enabled());
  EXPECT_FALSE(f.Option2.Value()) << "AGC No";
  EXPECT_EQ(f.F5.Caption(), "11025 ");
  EXPECT_EQ(f.Command1.ToolTipText(), "Selexct target folder");
}

// The sound is compared sample by sample, which works because noise() is already quantised to 16
// bits. Seven seconds are 308700 frames, and that is the count soxi must read from the header.
TEST_F(HaldruneWindow, SimpleRecordingHoldsTheFedSignalAndClosesFourSecondsAfterStop) {
  frmMainForm& f = w();
  const QString dir = chooseFolder();
  EXPECT_EQ(f.Text2.Text(), dir);
  f.BtnEnh17.Click();
  ASSERT_TRUE(f.AudioFile().IsOpen());
  EXPECT_FALSE(f.BtnEnh17.Enabled());
  EXPECT_FALSE(f.Button8.Enabled()) << "no second start while a file is open";
  const Sound fed = noise(7.0);
  push(fed);
  // The click merely starts Timer3 and keeps the Record buttons disabled. Capture is stopped and
  // the file closed in Timer3_Timer, so sound arriving during the wait would still be recorded.
  f.BtnEnh20.Click();
  EXPECT_FALSE(f.BtnEnh17.Enabled()) << "still disabled while the stop is pending";
  // The clock goes to 3990 ms and then 10 more, which pins the close to the fourth second from
  // both sides: still open just before, closed exactly at 4000.
  TestClock::advance(3990);
  EXPECT_TRUE(f.AudioFile().IsOpen());
  TestClock::advance(10);
  EXPECT_FALSE(f.AudioFile().IsOpen());
  EXPECT_TRUE(f.BtnEnh17.Enabled());
  const QString path = dir + "/My_Simple_Recording.wav";
  EXPECT_EQ(soxi("-r", path), "44100");
  EXPECT_EQ(soxi("-c", path), "2");
  EXPECT_EQ(soxi("-b", path), "16");
  EXPECT_EQ(soxi("-s", path), QString::number(fed.frames())) << "the header's size is true";
  EXPECT_EQ(pcm(readWav(path)), pcm(fed)) << "every sample from start to stop, the last partial block too";
}

// The pause flag is read when a block is handed over, not when its sound came in. Blocks last one
// second and the three takes are whole seconds long, so toggling between pushes drops precisely
// the five seconds of b; the file must hold a followed by c, seven seconds in all.
TEST_F(HaldruneWindow, PauseDropsTheWholeBlockThatEndsWhilePausedAndStopTwiceIsHarmless) {
  frmMainForm& f = w();
  const QString dir = chooseFolder();
  f.BtnEnh17.Click();
  // Different seeds give the three takes different samples, so a block of b that slipped into the
  // file, or a wrong order, would show in the comparison.
  const Sound a = noise(5.0, 44100, 2, 0.3, 1), b = noise(5.0, 44100, 2, 0.3, 2), c = noise(2.0, 44100, 2, 0.3, 3);
  push(a);  // block 1 written
  f.Button12.Click();
  push(b);  // block 2 ends while paused: dropped
  f.Button12.Click();
  push(c);  // the last, partial block
  f.Button9.Click();
  EXPECT_FALSE(f.AudioFile().IsOpen()) << "the Timed Recorder's Stop closes at once";
  // With no file open, finishRecording returns an empty notice, so the second Stop shows no
  // message and leaves the finished file alone.
  f.Button9.Click();
  // A delayed stop with nothing to stop still disables the Record buttons; they return when Timer3
  // ticks, hence the four seconds before the check.
  f.BtnEnh20.Click();
  TestClock::advance(4000);
  EXPECT_TRUE(f.BtnEnh17.Enabled());
  std::vector<int16_t> want = pcm(a);
  const std::vector<int16_t> tail = pcm(c);
  want.insert(want.end(), tail.begin(), tail.end());
  EXPECT_EQ(pcm(readWav(dir + "/My_Simple_Recording.wav")), want);
}

// No stop button is pressed here: Unload itself has to end the capture and close the file, with
// the same samples as after an ordinary stop.
TEST_F(HaldruneWindow, ClosingTheWindowDuringARecordingLeavesACompleteFile) {
  frmMainForm& f = w();
  const QString dir = chooseFolder();
  f.BtnEnh17.Click();
  const Sound fed = noise(3.0);
  push(fed);
  f.Unload();
  EXPECT_TRUE(f.ended());
  EXPECT_EQ(pcm(readWav(dir + "/My_Simple_Recording.wav")), pcm(fed));
}

// durationSeconds gives 120 for this entry, and Timer4_Timer asks for the stop when its count
// reaches final_count + 4, so on tick 124. The delayed stop adds four more seconds, and the file
// closes 128 seconds after the start.
TEST_F(HaldruneWindow, TimedTwoMinutesRequestsTheStopOnTick124AndClosesFourSecondsLater) {
  frmMainForm& f = w();
  chooseFolder(true);
  f.List2.setText("2 minutes");
  f.Button8.Click();
  ASSERT_TRUE(f.AudioFile().IsOpen());
  EXPECT_FALSE(f.List3.Enabled());
  // After 123 ticks the count is one short of 124, so neither the stop request nor the end of the
  // countdown may have happened yet.
  TestClock::advance(123 * 1000);
  EXPECT_FALSE(f.Timer3.Enabled());
  TestClock::advance(1000);
  EXPECT_TRUE(f.Timer3.Enabled()) << "stop requested on the 124th tick";
  EXPECT_FALSE(f.Timer4.Enabled());
  TestClock::advance(4000);
  EXPECT_FALSE(f.AudioFile().IsOpen());
  EXPECT_TRUE(QFileInfo::exists(QDir::cleanPath(tempPath("timed")) + "/My_Timed_Recording.wav"));

  // A typed duration that is no entry: the first tick says so and asks for the delayed stop.
  f.Button9.Click();
  // This text passes Button8_Click, which refuses nothing but the prompt, and fails later in
  // durationSeconds, which gives -1. The tick then shows the error, requests the stop and sets the
  // count to 0; the increment that follows makes it 1, not final_count + 4 = 4, so the stop is not
  // requested twice. Timer3_Timer clears the leftover count.
  f.List2.setText("25 min");
  script().answerMsgBox(vbYes);  // the file of the first take is there
  f.Button8.Click();
  ASSERT_TRUE(f.AudioFile().IsOpen());
  // Answers are queued before the dialog appears, since the message is raised from inside the
  // clock's advance.
  script().answerMsgBox(vbOK);
  TestClock::advance(1000);
  EXPECT_EQ(script().last().text, "ERROR: Please select time to record!");
  TestClock::advance(4000);
  EXPECT_FALSE(f.AudioFile().IsOpen());
}

// The level test runs in AudioRecord_Timer, which turns Timer6 on at a quiet level and off, with
// the count reset, at a loud one. Timer6 counts seconds, and silenceStops(10000, 10) is what ends
// the take.
TEST_F(HaldruneWindow, TenSilentSecondsStopTheRecordingAndTheMetersFollowTheLevel) {
  frmMainForm& f = w();
  chooseFolder();
  f.List4.setListIndex(1);  // "10 seconds"
  EXPECT_EQ(f.my_silence_duration, 10000);
  // AudioRecord_Timer looks at List3 to decide whether silence is watched at all, so a choice made
  // in List4 takes effect through this mirroring.
  EXPECT_EQ(f.List3.Text(), "10 seconds") << "the lists mirror each other";
  f.BtnEnh17.Click();
  push(sine(440, 1.0, 44100, 2, 1.0));
  EXPECT_EQ(f.meter.Value(), 100);
  EXPECT_EQ(f.Text12.Text(), "above set level - record");
  push(silence(1.0, 44100, 2));
  // Silence shows as 2 rather than 0, because meterLevel(0) is 2; that is still below the set
  // level, so the silence count starts.
  EXPECT_EQ(f.meter2.Value(), 2);
  EXPECT_EQ(f.Text13.Text(), "below set level - stop");
  EXPECT_TRUE(f.Timer6.Enabled());
  // Nine ticks bring the count to 9, one short of the ten that equal 10000 ms.
  TestClock::advance(9000);
  EXPECT_TRUE(f.AudioFile().IsOpen());
  TestClock::advance(1000);
  EXPECT_FALSE(f.AudioFile().IsOpen()) << "the tenth silent second stops it";
  EXPECT_FALSE(f.Timer6.Enabled());
  // Timer6_Timer calls Button9_Click, which closes the file at once, and then BtnEnh20_Click,
  // which disables the Record buttons again. They come back when that delayed stop runs out, four
  // seconds later.
  TestClock::advance(4000);
  EXPECT_TRUE(f.BtnEnh17.Enabled());

  // The silence sliders mirror each other and set the meters' thresholds.
  f.B21.setValue(35);
  // silenceSliderChange writes to the other slider only if its value differs, which keeps the two
  // from setting each other without end. The meters get 100 - 35 = 65 as threshold.
  EXPECT_EQ(f.B22.Value(), 35);
  EXPECT_EQ(f.Label15.Caption(), "Silence level: 35");
  EXPECT_EQ(f.Label13.Caption(), "Silence level: 35");
  EXPECT_EQ(f.meter.Threshold(), 65);
  EXPECT_EQ(f.meter2.Threshold(), 65);
}

// The refusals are tried in the order the code checks them: path, duration, file name,
// overwriting, then the start of the capture and the creation of the file. Each step supplies what
// the previous one lacked, so the next check is the one that speaks.
TEST_F(HaldruneWindow, PathNameAndDurationMessagesAndRefusedStarts) {
  frmMainForm& f = w();
  struct Case {
    std::function<void()> act;
    QString text;
  };
  const Case cases[] = {
      {[&] { f.BtnEnh17.Click(); }, "ERROR: Path must be set for the recorded files!"},
      {[&] { f.Button8.Click(); }, "ERROR: Path must be set for the recorded file!"},
  };
  for (const Case& c : cases) {
    script().answerMsgBox(vbOK);
    c.act();
    EXPECT_EQ(script().last().text, c.text);
    EXPECT_FALSE(f.AudioFile().IsOpen());
  }
  // With the timed folder set, Button8_Click gets past its path check and reaches the one for the
  // duration.
  chooseFolder(true);
  script().answerMsgBox(vbOK);
  f.Button8.Click();
  EXPECT_EQ(script().last().text, "ERROR: Time duration must be set for the recorded file!");

  const QString dir = chooseFolder();
  // The separator and the dot names would lead out of the chosen folder or name a folder instead
  // of a file. just_record checks the name before it looks for an existing file, so no overwrite
  // question comes up.
  for (const char* bad : {"", ".", "..", "a/b"}) {
    f.Text1.setText(bad);
    script().answerMsgBox(vbOK);
    f.BtnEnh17.Click();
    EXPECT_EQ(script().last().text, "ERROR: Please enter a valid file name for the recorded file!") << bad;
    EXPECT_FALSE(f.AudioFile().IsOpen());
    EXPECT_TRUE(f.BtnEnh17.Enabled());
  }

  // An existing file is replaced only on Yes.
  f.Text1.setText("take");
  const QString existing = dir + "/take.wav";
  ASSERT_TRUE(writeWav(existing, sine(440, 0.1)));
  const QByteArray before = [&] {
    QFile file(existing);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }();
  // A No leaves through refuse() before the capture starts or the file is created, which is why
  // the old bytes must be unchanged.
  script().answerMsgBox(vbNo);
  f.BtnEnh17.Click();
  EXPECT_EQ(script().last().text, "The file " + existing + " already exists. Overwrite it?");
  EXPECT_FALSE(f.AudioFile().IsOpen());
  QFile again(existing);
  again.open(QIODevice::ReadOnly);
  EXPECT_EQ(again.readAll(), before);
  script().answerMsgBox(vbYes);
  f.BtnEnh17.Click();
  EXPECT_TRUE(f.AudioFile().IsOpen());
  // The take has to be closed here, because BtnEnh17_Click returns silently while busy() holds and
  // the next cases would show no message.
  f.Button9.Click();

  // A folder that vanished, and a capture that cannot start: said, undone, no empty file left.
  f.Text1.setText("gone");
  // Text2 still names the removed folder. The capture starts, Create then fails, and just_record
  // has to stop the capture again before it restores the buttons.
  QDir(dir).removeRecursively();
  script().answerMsgBox(vbOK);
  f.BtnEnh17.Click();
  EXPECT_TRUE(script().last().text.startsWith("Cannot create file " + dir + "/gone.wav due to error "));
  EXPECT_TRUE(f.BtnEnh17.Enabled());
  // The folder is made again so that the next failure can come from the capture alone.
  QDir().mkpath(dir);
  f.AudioRecord().setInputFactory([](const QString&, const audio::AudioFormat&, int* error) {
    if (error) *error = audio::NoDevice;
    return std::unique_ptr<audio::InputDevice>();
  });
  script().answerMsgBox(vbOK);
  f.BtnEnh17.Click();
  EXPECT_EQ(script().last().text, "Cannot start recording due to error " + QString::number(audio::NoDevice));
  // StartRecord is called before Create, so a capture that fails leaves no file behind; the other
  // order would leave an empty one.
  EXPECT_FALSE(QFileInfo::exists(dir + "/gone.wav"));
  EXPECT_TRUE(f.BtnEnh17.Enabled());
}

TEST_F(HaldruneWindow, AFailingWriteStopsTheRecordingAndKeepsWhatWasWritten) {
  frmMainForm& f = w();
  const QString dir = chooseFolder();
  f.BtnEnh17.Click();
  ASSERT_TRUE(f.AudioFile().IsOpen());
  // The disk fills during the second block: files may not grow past a limit, as a full disk.
  const rlim_t limit = 1000000;
  // A second of 16-bit stereo at 44100 Hz takes 176400 bytes. Five blocks and the 44-byte header
  // make 882044 bytes, the sixth would end at 1058444, so the limit of 1000000 is hit inside the
  // sixth one-second block.
  FileSizeLimit full(limit);
  const Sound fed = noise(11.0);
  script().answerMsgBox(vbOK);
  push(fed);
  full.lift();
  const QString path = dir + "/My_Simple_Recording.wav";
  EXPECT_EQ(script().last().text,
            "Recording stopped: cannot write file " + path + " due to error " + QString::number(audio::DiskFull));
  // AudioRecord_EndArrayRecord closes the file before it calls Button9_Click. The last block
  // handed over by the stop then finds no open file, and no second write error is reported.
  EXPECT_EQ(script().shownOf(DialogScript::Kind::MsgBox).size(), 1u) << "said once";
  EXPECT_FALSE(f.AudioFile().IsOpen());
  EXPECT_TRUE(f.BtnEnh17.Enabled());
  const std::vector<int16_t> all = pcm(fed);
  // Bytes become samples through whole frames: (1000000 - 44) / 4 = 249989 frames, times 2
  // channels = 499978 samples. Dividing first drops a frame that would be cut in the middle.
  const size_t fitted = size_t(limit - 44) / 4 * 2;
  EXPECT_EQ(pcm(readWav(path)), std::vector<int16_t>(all.begin(), all.begin() + std::ptrdiff_t(fitted)))
      << "every whole frame that fitted";
}

// The folder removed mid-take: the take stops at the next block and what was recorded is copied
// back out of the open file, into the folder made again or, where that cannot be, the home folder.
TEST_F(HaldruneWindow, AFolderRemovedMidTakeStopsItAndKeepsTheTakeWhereTheMessageSays) {
  frmMainForm& f = w();
  const QString home = tempPath("home");
  QDir().mkpath(home);
  const QByteArray oldHome = qgetenv("HOME");
  // HOME points into the test's temporary folder so that a take rescued to the home folder lands
  // there and not in the real one; the old value is put back at the end.
  qputenv("HOME", home.toLocal8Bit());
  const QString dir = chooseFolder();
  const Sound fed = noise(6.0);
  const std::vector<int16_t> all = pcm(fed);
  // Counted in samples, not frames: 44100 frames of two channels. The soxi check below uses 44100
  // alone, because soxi counts frames.
  const size_t second = 44100 * 2;
  struct Case {
    const char* name;
    bool folderBlocked;  // a plain file takes the folder's place: it cannot be made again
    QString kept;
  } cases[] = {{"again", false, dir + "/again.wav"}, {"blocked", true, home + "/blocked.wav"}};
  for (const Case& c : cases) {
    f.Text1.setText(c.name);
    f.BtnEnh17.Click();
    ASSERT_TRUE(f.AudioFile().IsOpen()) << c.name;
    // Cuts the sound from one second to another and pushes it, so that the folder can be removed
    // between two pushes of the same take.
    const auto take = [&](double from, double to) {
      Sound part{fed.rate, fed.channels, {}};
      part.samples.assign(fed.samples.begin() + std::ptrdiff_t(from * second), fed.samples.begin() + std::ptrdiff_t(to * second));
      push(part);
    };
    take(0, 3);
    // On Linux an open file stays writable after its name is gone, so the blocks already written
    // can still be read back and copied out.
    ASSERT_TRUE(QDir(dir).removeRecursively());
    if (c.folderBlocked) {
      QFile blocker(dir);
      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    script().answerMsgBox(vbOK);
    take(3, 6);  // the fourth second goes into the removed file, then the take stops
    EXPECT_FALSE(f.AudioFile().IsOpen()) << c.name;
    EXPECT_EQ(script().last().text, "Recording stopped: the file " + dir + "/" + c.name +
                                        ".wav (or its folder) was removed while recording. What was recorded is "
                                        "saved in " + c.kept + ".");
    // The script keeps its record across the loop: one message after the first case, two after the
    // second, so each case adds exactly one.
    EXPECT_EQ(script().shownOf(DialogScript::Kind::MsgBox).size(), c.folderBlocked ? 2u : 1u) << "said once";
    EXPECT_TRUE(f.BtnEnh17.Enabled() && f.Button8.Enabled() && f.Button11.Enabled()) << "as after Stop";
    EXPECT_EQ(soxi("-s", c.kept), QString::number(4 * 44100)) << "the header's size is true";
    EXPECT_EQ(pcm(readWav(c.kept)), std::vector<int16_t>(all.begin(), all.begin() + std::ptrdiff_t(4 * second)));
    // The blocking file must go before mkpath can make the folder again for what follows.
    if (c.folderBlocked) QFile::remove(dir);
    else EXPECT_TRUE(QDir(dir).exists());
    QDir().mkpath(dir);
  }
  qputenv("HOME", oldHome);
}

TEST_F(HaldruneWindow, TheSoundServerStoppedMidTakeIsToldAndTheFileKeepsItsTrueSizes) {
  OwnSoundServer own;
  if (!own.ok() || !haveTool("ffprobe")) GTEST_SKIP() << "no pulseaudio or ffprobe";
  // The private server is put in use before the first w() call, so the window comes up with it and
  // killing it does not touch the server other tests use.
  own.use();
  frmMainForm& f = w();
  // w() has installed the pushed input; an empty factory takes it away again, so this take records
  // from a real server.
  f.AudioRecord().setInputFactory({});  // the server's own input
  const QString dir = chooseFolder();
  f.BtnEnh17.Click();
  ASSERT_TRUE(f.AudioFile().IsOpen());
  // Capture runs in real time here and its events wait until they are delivered, so deliver() has
  // to be called on each turn of the wait. The 44100 frames also guarantee the one second of
  // duration checked at the end.
  ASSERT_TRUE(processEventsUntil([&] { return f.AudioFile().FramesWritten() >= 44100; }, 30000, [&] { deliver(); }))
      << "a second is handed to the file";
  script().answerMsgBox(vbOK);
  own.kill();
  ASSERT_TRUE(processEventsUntil([&] { return !f.AudioFile().IsOpen(); }, 30000, [&] { deliver(); }));
  const QString path = dir + "/My_Simple_Recording.wav";
  EXPECT_EQ(script().last().text, "Recording stopped: the sound server or the input device went away (error " +
                                      QString::number(audio::DeviceLost) + "). The file " + path +
                                      " keeps what was recorded.");
  EXPECT_TRUE(f.BtnEnh17.Enabled() && f.Button8.Enabled() && f.Button11.Enabled()) << "as after Stop";
  // AudioRecord_Ended switches Timer3 off, since a delayed stop left pending would run after the
  // take is already closed.
  EXPECT_FALSE(f.Timer3.Enabled());
  EXPECT_EQ(soxi("-s", path), QString::number(f.AudioFile().FramesWritten())) << "the header's size is true";
  QString out;
  EXPECT_EQ(runTool({"ffprobe", "-v", "error", "-show_entries", "stream=duration", "-of", "csv=p=0", path}, &out), 0);
  EXPECT_GE(out.trimmed().toDouble(), 1.0);
}

TEST_F(HaldruneWindow, APlayerThatCannotStartEndsTheProgramWithItsMessage) {
  // The failure has to be forced before w(), because showing the window is what starts the player.
  // It is lifted straight afterwards so that later tests can open their output. The fixture
  // replaces endProgram with an empty function, so the test process survives the window's end.
  audio::forceOpenFailure(true);
  script().answerMsgBox(vbOK);
  frmMainForm& f = w();
  audio::forceOpenFailure(false);
  EXPECT_TRUE(f.ended());
  EXPECT_EQ(script().last().text,
            "Initialization error; probably one of the output devices is being locked by another application. The "
            "application will now close.");
}

TEST_F(HaldruneWindow, ConfigurationSetsTheFileFormat) {
  frmMainForm& f = w();
  const QString dir = chooseFolder();
  // Each rate option sets the rate its caption names ("11025 " with its blank).
  for (OptionButton* o : {&f.F1, &f.F2, &f.F3, &f.F4, &f.F6, &f.F7, &f.F8, &f.F5}) {
    // F5 comes last in the list although its number is lower, because the 8-bit take below needs
    // the 11025 Hz it leaves behind.
    o->setValue(true);
    EXPECT_EQ(f.my_rate, o->Caption().trimmed().toInt()) << o->Caption().toStdString();
  }
  // 11025 Hz mono 8-bit WAV.
  EXPECT_EQ(f.my_rate, 11025);
  f.P1.setValue(true);
  f.Slider4.setValue(1);
  EXPECT_EQ(f.Text4.Text(), "8");
  EXPECT_EQ(f.Slider4.ToolTipText(), "8 bit");
  f.Text1.setText("low");
  f.BtnEnh17.Click();
  // just_record makes this change at the start of the take, when P1 is set, by choosing Option4
  // and style 0. The menu's check is not touched there.
  EXPECT_EQ(f.AV3.Style(), 0) << "mono switches the display to Analog";
  EXPECT_TRUE(f.mnuFire.Checked()) << "without moving the menu's check";
  push(sine(440, 1.0, 11025, 1, 0.5));
  f.Button9.Click();
  QString out;
  runTool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels", "-of", "csv=p=0",
           dir + "/low.wav"},
          &out);
  // WAV keeps 8-bit samples unsigned, hence pcm_u8. The three fields show that rate, channels and
  // bits all reached the file.
  EXPECT_EQ(out.trimmed(), "pcm_u8,11025,1");

  // MP3 at the bit-rate slider's two ends, 44100 Hz stereo.
  f.F7.setValue(true);
  f.P2.setValue(true);
  f.Option14.setValue(true);
  EXPECT_TRUE(f.frmBitrate.Visible());
  EXPECT_FALSE(f.Frame12.Visible());
  EXPECT_EQ(f.Text3.Text(), "128");
  // Positions 0 and 14 are used as indexes into kMp3BitRates, so the box, the tooltip and the file
  // name are checked against the table and not against fixed numbers.
  for (int position : {0, 14}) {
    f.sldrBitrate.setValue(position);
    const int kbps = kMp3BitRates[size_t(position)];
    EXPECT_EQ(f.Text3.Text(), QString::number(kbps));
    EXPECT_EQ(f.sldrBitrate.ToolTipText(), QString::number(kbps) + " bit");
    f.Text1.setText(QString("mp3-%1").arg(kbps));
    f.BtnEnh17.Click();
    ASSERT_TRUE(f.AudioFile().IsOpen());
    // The sound is made in the format the file reports after the start, since just_record sets the
    // capture to that same format. The ffprobe check uses the file's values for the same reason.
    push(sine(440, 1.0, f.AudioFile().SampleRate(), f.AudioFile().Channels(), 0.5));
    f.Button9.Click();
    runTool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels", "-of", "csv=p=0",
             dir + QString("/mp3-%1.mp3").arg(kbps)},
            &out);
    EXPECT_EQ(out.trimmed(), QString("mp3,%1,%2").arg(f.AudioFile().SampleRate()).arg(f.AudioFile().Channels()));
  }
  f.Option10.setValue(true);
  EXPECT_EQ(f.Text4.Text(), "8") << "the WAV bits stay as they were";

  // The View menu moves its check; an option does not.
  f.Option8.setValue(true);
  EXPECT_EQ(f.AV3.Style(), 4);
  EXPECT_TRUE(f.mnuFire.Checked());
  f.mnuGlass.choose();
  EXPECT_TRUE(f.mnuGlass.Checked());
  EXPECT_FALSE(f.mnuFire.Checked());
  EXPECT_TRUE(f.Option8.Value());

  // Cancelling the folder browser empties the folder box; Record then asks for a path.
  script().answerFolder("");
  f.Command1.Click();
  EXPECT_EQ(f.Text2.Text(), "");
  script().answerMsgBox(vbOK);
  f.BtnEnh17.Click();
  EXPECT_EQ(script().last().text, "ERROR: Path must be set for the recorded files!");
}

TEST_F(HaldruneWindow, PlayerBandsVolumeAndThePauseToggle) {
  frmMainForm& f = w();
  f.SSTab1.setTab(2);
  f.Slider1500Hz[0].setValue(-15);  // the top: +15 dB
  EXPECT_EQ(f.Slider1500Hz[0].ToolTipText(), "15");
  const QString song = tempPath("song.wav");
  ASSERT_TRUE(writeWav(song, sine(440, 1.0, 44100, 2)));
  // Clearing the trace leaves just the calls made by the load, so the checks below cannot be met
  // by earlier ones.
  calls_.clear();
  script().answerOpen({song});
  f.Button4.Click();
  EXPECT_EQ(script().last().title, "Open");
  EXPECT_EQ(script().last().filter, "Music Files |*.wav;*.mp3; *.mp2; *.ogg; *.wma");
  f.Mp3play1().deliverPendingEvents();
  EXPECT_TRUE(f.bEqualizer1Created);
  // The slider's value is negated on its way to the player: -15 becomes a gain of 15 dB.
  EXPECT_TRUE(calls_.contains("EqualizerBandSetGain(0, 2, 15)")) << calls_.join("\n").toStdString();
  // A slider at 0 negated as a floating-point number may print as -0, so both spellings are
  // accepted.
  EXPECT_TRUE(calls_.contains("EqualizerBandSetGain(0, 0, -0)") || calls_.contains("EqualizerBandSetGain(0, 0, 0)"));
  // A second file keeps the bands: they are not created again.
  calls_.clear();
  script().answerOpen({song});
  f.Button4.Click();
  f.Mp3play1().deliverPendingEvents();
  EXPECT_TRUE(calls_.filter("EqualizerBand").isEmpty()) << calls_.join("\n").toStdString();

  // Volume: the top end is 100, the bottom 0.
  f.SliderVolume1.setValue(0);
  // setValue is followed by a Scroll raised by hand, as a drag would do; the tooltip shows 100
  // minus the slider's value.
  f.SliderVolume1.Scroll();
  EXPECT_EQ(f.SliderVolume1.ToolTipText(), "100");
  f.SliderVolume1.setValue(100);
  f.SliderVolume1.Scroll();
  EXPECT_EQ(f.SliderVolume1.ToolTipText(), "0");

  // After Pause, Stop and Play, the next Pause/Continue resumes.
  f.Button1.Click();
  f.Button2.Click();
  f.Button3.Click();
  f.Button1.Click();
  // Cleared after Play, so the single ResumeSound counted below belongs to the last click: the
  // toggle still remembers the earlier pause across Stop and Play.
  calls_.clear();
  f.Button2.Click();
  EXPECT_TRUE(calls_.filter("ResumeSound").size() == 1) << calls_.join("\n").toStdString();
}

// The tones at 1500 and 300 Hz go in equally loud, so the second serves as the reference and their
// ratio in the output is the lift itself, whatever the overall volume. At 0.02 the lifted tone
// reaches about 0.11, since 15 dB is a factor of 5.6, and stays far from clipping.
TEST_F(HaldruneWindow, ABandAtItsTopSetBeforeTheFirstLoadLiftsItsFrequencyBy15dB) {
  frmMainForm& f = w();
  f.Slider1500Hz[0].setValue(-15);
  Sound two = sine(1500, 3.0, 44100, 2, 0.02);
  const Sound low = sine(300, 3.0, 44100, 2, 0.02);
  for (size_t i = 0; i < two.samples.size(); ++i) two.samples[i] += low.samples[i];
  const QString song = tempPath("two.wav");
  ASSERT_TRUE(writeWav(song, two));
  script().answerOpen({song});
  f.Button4.Click();
  f.Mp3play1().deliverPendingEvents();
  f.Button1.Click();
  ASSERT_TRUE(player::testing::playSteps(f.Mp3play1(), 2000, 50, false));
  // The window and its player are taken down first, so that nothing is still playing into
  // heard.wav when it is read.
  f.Unload();
  resetDefaultForms();
  const Sound heard = readWav(tempPath("heard.wav"));
  ASSERT_GT(heard.frames(), heard.rate);
  const std::vector<float> left = heard.channel(0);
  // The first half second is left out, which keeps the start of playback and the settling of the
  // filter from distorting the measurement.
  const std::vector<float> settled(left.begin() + heard.rate / 2, left.begin() + heard.rate * 3 / 2);
  const double lift = toDb(toneAmplitude(settled, heard.rate, 1500) / toneAmplitude(settled, heard.rate, 300));
  EXPECT_NEAR(lift, 15, 3);
}

TEST_F(HaldruneWindow, InputVolumeSetsTheSourceAndFollowsAChangeMadeElsewhere) {
  if (!serverRunning()) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  PipeSource pipe(tempDir());
  ASSERT_TRUE(pipe.ok());
  frmMainForm& f = w();
  ASSERT_TRUE(waitFor([&] { return f.AudioRecord().DeviceCount() >= 2; }));
  f.inputLists.ListInputDevices();
  bool chosen = false;
  // The list shows devices by number, so each is selected in the capture object in turn until its
  // server name is that of the test's own source; choosing the list entry then makes the window
  // use it.
  for (int i = 0; i < f.cmbDevInput.ListCount() && !chosen; ++i) {
    f.AudioRecord().setDevice(f.cmbDevInput.ItemData(i));
    if (f.AudioRecord().DeviceServerName() == pipe.name()) f.cmbDevInput.setListIndex(i), chosen = true;
  }
  ASSERT_TRUE(chosen);
  // PulseAudio counts 65536 as 100%, so 32768 has to read back as 50%, and the 25% set below as
  // 16384.
  f.sldrVolumeInp.setValue(32768);
  EXPECT_EQ(f.sldrVolumeInp.ToolTipText(), "32768");
  QString out;
  EXPECT_TRUE(waitFor([&] {
    runTool({"pactl", "get-source-volume", pipe.name()}, &out);
    return out.contains("50%");
  })) << out.toStdString();
  runTool({"pactl", "set-source-volume", pipe.name(), "25%"});
  ASSERT_TRUE(waitFor([&] {
    for (const auto& s : f.AudioRecord().ServerDevices())
      if (s.name == pipe.name()) return std::abs(s.volume - 16384) <= 1;
    return false;
  }));
  // Two clocks are involved: the server's change arrives in real time and is waited for first,
  // while the window's refresh runs on the test clock and must be advanced by hand.
  TestClock::advance(2000);  // the input refresh
  EXPECT_NEAR(f.sldrVolumeInp.Value(), 16384, 1);
}

// These rules need no window, so the test does without the fixture. The meter values agree with a
// scale running from 40 to 100: 70 lies half way and gives 50, while 0 and 41 both give 2.
TEST(HaldruneRules, MetersDurationsAndSilence) {
  EXPECT_EQ(meterLevel(100), 100);
  EXPECT_EQ(meterLevel(41), 2);
  EXPECT_EQ(meterLevel(0), 2);
  EXPECT_EQ(meterLevel(70), 50);
  EXPECT_EQ(durationSeconds("2 minutes"), 120);
  EXPECT_EQ(durationSeconds("21 minutes"), 21 * 60) << "recognised though not offered";
  // Timer4_Timer takes a negative result as the sign of an unusable duration, so a text that is
  // not recognised has to give -1 and not 0.
  EXPECT_EQ(durationSeconds("31 minutes"), -1);
  EXPECT_EQ(durationSeconds("0 minutes"), -1);
  EXPECT_EQ(durationSeconds("-5 minutes"), -1);
  EXPECT_EQ(durationSeconds("Select duration..."), -1);
  EXPECT_EQ(silenceMilliseconds("60 seconds"), 60000);
  // silenceListClick stores a nonzero result only, so this entry leaves the last silence duration
  // as it was.
  EXPECT_EQ(silenceMilliseconds("Not selected..."), 0);
  // Each count stands for one second: 20 counts are 20000 ms. The comparison is for equality, so
  // the count has to start from 0 for every stretch of silence.
  EXPECT_TRUE(silenceStops(20000, 20));
  EXPECT_FALSE(silenceStops(20000, 21)) << "a count past the length never equals it";
}

}  // namespace
}  // namespace haldrune::test
