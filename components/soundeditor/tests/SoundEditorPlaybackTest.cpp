// Playback of the held sound: what the file device heard, the events and statuses of the
// transport, the output-device list, and real sound on the test server's null sink.
#include "components/audio/device/ClockedOutput.h"
#include "components/audio/device/Devices.h"
#include "components/audio/device/tests/PrivateSink.h"
#include "components/soundeditor/tests/SoundEditorFixture.h"
#include "testsupport/RealWindow.h"
#include "testsupport/SoundServer.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cmath>

using namespace suite::test;
using namespace soundeditor;

namespace {

// Every frame different, so a shifted or repeated piece shows.
Sound distinct(double seconds) {
  Sound s = stereoTones(3.0, 1234.5, seconds, 44100, 0.4);
  // Samples are interleaved with the left one at even i, so the right channel carries its own tone
  // plus a quarter of the left.
  for (size_t i = 0; i < s.samples.size(); i += 2) s.samples[i + 1] += s.samples[i] * 0.25f;
  return s;
}

// Takes positions in frames and scales them by the channel count: 10 frames from frame 100 of a
// stereo sound are samples 200 up to 220. The range must lie inside the sound.
std::vector<float> framesOf(const Sound& s, int64_t from, int64_t frames) {
  return std::vector<float>(s.samples.begin() + from * s.channels, s.samples.begin() + (from + frames) * s.channels);
}

// Sends plays to a file device whose clock moves only through advance(), so positions can be
// checked to the frame without waiting. The transport callbacks append their names to `events`,
// which take() hands over. Tests that need the real server set SUITE_AUDIO_OUTPUT instead and wait
// in real time.
class SoundEditorPlaybackTest : public SoundEditorFixture {
protected:
  void SetUp() override {
    SoundEditorFixture::SetUp();
    heard_ = tempPath("heard.wav");
    audio::useSteppedFileOutput(heard_);
    ed.PlaybackStarted = [this] { events << "Started"; };
    ed.PlaybackPaused = [this] { events << "Paused"; };
    ed.PlaybackStopped = [this] { events << "Stopped"; };
    ed.PlaybackDone = [this] { events << "Done"; };
  }
  // Moves the device's clock on and lets the queued events through.
  void advance(int64_t frames) {
    // Only the file device can be stepped, so a play on another kind fails here. A failed ASSERT
    // leaves this helper only; the calling test goes on.
    auto* dev = dynamic_cast<audio::FileOutput*>(ed.playbackDevice());
    ASSERT_TRUE(dev);
    ASSERT_TRUE(dev->advance(frames));
    // Polled before processEvents(), so events the poll queues still arrive within this step.
    ed.pollPlayback();
    QCoreApplication::processEvents();
  }
  QStringList take() {
    // Queued events are delivered first; the exchange then empties the list, so each check sees
    // only what came since the last one.
    QCoreApplication::processEvents();
    return std::exchange(events, {});
  }
  // Ends the device, which completes its file, and reads what was heard.
  Sound heard() {
    ed.playbackDevice()->stop();
    return readWav(heard_);
  }
  QString heard_;
  QStringList events;
};

TEST_F(SoundEditorPlaybackTest, RangePlayRendersExactlyThatSecondThenEndsOnce) {
  const QString src = wavOf(distinct(3.0), "src.wav");
  const Sound ref = readWav(src);
  EXPECT_EQ(ed.PlayerStatus(), 0);
  EXPECT_EQ(ed.PlaySound(), ErrNoSound);
  EXPECT_TRUE(take().isEmpty());
  ASSERT_EQ(ed.LoadSound(src), 0);
  EXPECT_EQ(ed.PlayerStatus(), 3);
  ASSERT_EQ(ed.PlayRange(44100, 88200), 0);
  EXPECT_EQ(ed.PlayerStatus(), 1);
  EXPECT_EQ(take(), QStringList{"Started"});
  advance(22050);
  // Positions count from the start of the sound, not of the range.
  EXPECT_EQ(ed.PlaybackPosition(), 44100 + 22050);
  // Only 22050 frames of the range are left, so this step overruns the end by 22050, and the
  // position must stop at 88200.
  advance(44100);
  EXPECT_EQ(take(), QStringList{"Done"});
  EXPECT_EQ(ed.PlayerStatus(), 3);
  EXPECT_EQ(ed.PlaybackPosition(), 88200);
  advance(4410);
  EXPECT_TRUE(take().isEmpty());

  const Sound out = heard();
  ASSERT_EQ(out.channels, 2);
  ASSERT_EQ(out.rate, 44100);
  // The device records each frame of its clock, sound or silence: 70560 in all, of which the first
  // 44100 are the range.
  ASSERT_EQ(out.frames(), 22050 + 44100 + 4410);
  EXPECT_EQ(framesOf(out, 0, 44100), framesOf(ref, 44100, 44100));
  EXPECT_EQ(peak(framesOf(out, 44100, out.frames() - 44100)), 0.0);
}

TEST_F(SoundEditorPlaybackTest, PauseResumeStopAndSeekKeepTheirPositionsAndEvents) {
  const QString src = wavOf(distinct(2.0), "src.wav");
  const Sound ref = readWav(src);
  ASSERT_EQ(ed.LoadSound(src), 0);
  ASSERT_EQ(ed.PlaySound(), 0);
  advance(10000);
  ASSERT_EQ(ed.PauseSound(), 0);
  EXPECT_EQ(ed.PlayerStatus(), 2);
  advance(5000);  // silence, the position waits
  EXPECT_EQ(ed.PlaybackPosition(), 10000);
  ASSERT_EQ(ed.ResumeSound(), 0);
  EXPECT_EQ(ed.PlayerStatus(), 1);
  advance(10000);
  EXPECT_EQ(ed.PlaybackPosition(), 20000);
  // A target before the sound is cut to 0. The play goes on without an event, as the list below
  // shows.
  ASSERT_EQ(ed.SeekPlayback(-50, 0), 0);
  EXPECT_EQ(ed.PlaybackPosition(), 0);
  advance(1000);
  ASSERT_EQ(ed.StopSound(), 0);
  EXPECT_EQ(ed.PlayerStatus(), 3);
  // Stop rewinds to 0, whereas a play that ends by itself leaves the position at its end.
  EXPECT_EQ(ed.PlaybackPosition(), 0);
  // More than the sound's 88200 frames, so a stopped play that still ran on would show up as a
  // Done.
  advance(100000);
  EXPECT_EQ(take(), QStringList({"Started", "Paused", "Started", "Stopped"}));

  // A seek past the end of a running play ends it naturally.
  ASSERT_EQ(ed.PlaySound(), 0);
  advance(100);
  ASSERT_EQ(ed.SeekPlayback(10'000'000, 0), 0);
  EXPECT_EQ(ed.PlaybackPosition(), 88200);
  advance(100);
  EXPECT_EQ(take(), QStringList({"Started", "Done"}));

  const Sound out = heard();
  // 10000 frames, 5000 of silence, 10000 more, then 1000 from the start again.
  EXPECT_EQ(framesOf(out, 0, 10000), framesOf(ref, 0, 10000));
  EXPECT_EQ(peak(framesOf(out, 10000, 5000)), 0.0);
  // The pause used 5000 frames of the device's time but none of the sound's, so file frame 15000
  // holds sound frame 10000.
  EXPECT_EQ(framesOf(out, 15000, 10000), framesOf(ref, 10000, 10000));
  EXPECT_EQ(framesOf(out, 25000, 1000), framesOf(ref, 0, 1000));
}

TEST_F(SoundEditorPlaybackTest, LoadEditAndCloseEndARunningPlayFirst) {
  const QString src = wavOf(distinct(1.0), "src.wav");
  ASSERT_EQ(ed.LoadSound(src), 0);
  ASSERT_EQ(ed.PlaySound(), 0);
  advance(1000);
  ASSERT_EQ(ed.DeleteRange(0, 1000), 0);
  EXPECT_EQ(take(), QStringList({"Started", "Stopped"}));
  ASSERT_EQ(ed.PlaySound(), 0);
  // A paused play counts as running too: the load below must end it with Stopped.
  ed.PauseSound();
  ASSERT_EQ(ed.LoadSound(src), 0);
  EXPECT_EQ(take(), QStringList({"Started", "Paused", "Stopped"}));
  ASSERT_EQ(ed.PlaySound(), 0);
  ASSERT_EQ(ed.CloseSound(), 0);
  EXPECT_EQ(take(), QStringList({"Started", "Stopped"}));
  EXPECT_EQ(ed.PlayerStatus(), 0);
  // With no sound held, stop and pause still return 0 and fire nothing.
  EXPECT_EQ(ed.StopSound(), 0);
  EXPECT_EQ(ed.PauseSound(), 0);
  EXPECT_TRUE(take().isEmpty());
}

TEST_F(SoundEditorPlaybackTest, OutputDeviceChoiceRefusesIndexesOutsideTheList) {
  // A server of the test's own: other tests add and remove sinks on the shared one meanwhile.
  OwnSoundServer server;
  if (server.ok()) server.use();
  const int count = ed.OutputDeviceCount();
  if (server.ok()) EXPECT_EQ(count, 1);
  EXPECT_EQ(ed.CurrentOutputDevice(), -1);
  // Valid indexes run from 0 to count - 1, so count is the first one outside; with an empty list
  // it is 0 and refused as well.
  EXPECT_EQ(ed.SelectOutputDevice(int16_t(count)), ErrInvalidArgument);
  EXPECT_EQ(ed.SelectOutputDevice(-1), ErrInvalidArgument);
  EXPECT_EQ(ed.CurrentOutputDevice(), -1);
  EXPECT_EQ(ed.OutputDeviceName(count), "");
  if (count > 0) {
    EXPECT_EQ(ed.SelectOutputDevice(int16_t(count - 1)), 0);
    EXPECT_EQ(ed.CurrentOutputDevice(), count - 1);
  }
}

// Asks for PULSE_SERVER as well as a server that answers, so a machine's default server alone does
// not make the test run.
bool serverRunning() { return !qEnvironmentVariableIsEmpty("PULSE_SERVER") && audio::soundServerAvailable(); }

TEST_F(SoundEditorPlaybackTest, ToneOnTheServerIsHeardOnItsSinksMonitor) {
  qputenv("SUITE_AUDIO_OUTPUT", "Pulse");
  if (!serverRunning() || !haveTool("parec")) {
    // The variable belongs to the whole process and GTEST_SKIP returns at once, so it is unset
    // first to keep it from later tests.
    qunsetenv("SUITE_AUDIO_OUTPUT");
    GTEST_SKIP() << "no PulseAudio server or parec (run through scripts/test)";
  }
  PrivateSink sink;
  bool named = false;
  // The sink is recognised by its internal name, but the editor must list it under its
  // description.
  for (int i = 0; i < ed.OutputDeviceCount(); ++i)
    for (const auto& d : audio::listOutputDevices()) named |= d.name == "suite_null" && ed.OutputDeviceName(i) == d.description;
  EXPECT_TRUE(named);
  ASSERT_EQ(ed.LoadSound(wavOf(sine(1000, 4.0, 44100, 2, 0.5), "tone.wav")), 0);
  ASSERT_EQ(ed.PlaySound(), 0);
  const QString raw = tempPath("cap.raw");
  // parec records until timeout ends it after 3 s, so its exit code is of no use here. The 4 s
  // tone is longer than the capture.
  runTool({"timeout", "3", "parec", "-d", sink.monitor(), "--format=float32le", "--rate=44100", "--channels=1",
           "--latency-msec=20", raw});
  ed.StopSound();
  qunsetenv("SUITE_AUDIO_OUTPUT");
  QFile f(raw);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  std::vector<float> mono(size_t(bytes.size()) / 4);
  memcpy(mono.data(), bytes.constData(), mono.size() * 4);
  ASSERT_GT(mono.size(), 22050u);
  // A half second of the capture holds the clean tone: on a loaded machine the server may have had
  // to fill a gap elsewhere in it.
  double heard = 0;
  // Tries windows of 22050 samples from the end backwards, 11025 apart, until one is within 4 Hz
  // of the tone. For 60000 samples they end at 60000, 48975, 37950 and 26925; 15900 is too short
  // and ends the loop.
  for (size_t end = mono.size(); end >= 22050 && std::abs(heard - 1000) > 4; end -= std::min<size_t>(end, 11025))
    heard = dominantFrequency(std::vector<float>(mono.begin() + ptrdiff_t(end - 22050), mono.begin() + ptrdiff_t(end)), 44100);
  EXPECT_NEAR(heard, 1000, 4);
}

TEST_F(SoundEditorPlaybackTest, WithoutAServerAShortSoundPlaysToItsEndOnTheNullDevice) {
  qputenv("SUITE_AUDIO_OUTPUT", "Pulse");
  const QByteArray saved = qgetenv("PULSE_SERVER");
  // Nothing listens at this socket path, so the server is missing even on a machine that runs one.
  qputenv("PULSE_SERVER", QFile::encodeName("unix:" + tempPath("no-server")));
  EXPECT_EQ(ed.OutputDeviceCount(), 0);
  ASSERT_EQ(ed.LoadSound(wavOf(sine(440, 0.1), "short.wav")), 0);
  ASSERT_EQ(ed.PlaySound(), 0);
  // The null device runs by real time, not through advance(), so Done has to be waited for.
  waitFor([&] { return events.contains("Done"); });
  EXPECT_EQ(events, QStringList({"Started", "Done"}));
  EXPECT_EQ(audio::openOutput(0, {44100, 2}) ->kind(), audio::OutputDevice::Kind::Null);
  // qgetenv also gives an empty array for an unset variable, so an empty value is restored by
  // unsetting.
  if (saved.isEmpty()) qunsetenv("PULSE_SERVER"); else qputenv("PULSE_SERVER", saved);
  qunsetenv("SUITE_AUDIO_OUTPUT");
}

// The server ends mid-play: the play ends as Stop ends it (not frozen at "playing"), and a later
// play is heard on the server once it is back.
TEST_F(SoundEditorPlaybackTest, APlayWhoseServerGoesAwayStopsAndTheNextOneFindsTheServer) {
  auto server = std::make_unique<OwnSoundServer>();
  if (!server->ok()) GTEST_SKIP() << "no pulseaudio";
  server->use();
  qputenv("SUITE_AUDIO_OUTPUT", "Pulse");
  // 30 s outlast the waits below, so the play cannot reach its own end and Stopped can only come
  // from the lost server.
  ASSERT_EQ(ed.LoadSound(wavOf(sine(440, 30.0, 44100, 2, 0.3), "long.wav")), 0);
  ASSERT_EQ(ed.PlaySound(), 0);
  ASSERT_TRUE(waitUntil([&] { return ed.PlaybackPosition() > 22050; }, 6000));
  server->kill();
  EXPECT_TRUE(waitUntil([&] { return ed.PlayerStatus() == 3 && events.contains("Stopped"); }, 10000))
      << "status " << ed.PlayerStatus();
  // The new server is built before the assignment destroys the old object, and use() must be
  // called again for it.
  server = std::make_unique<OwnSoundServer>();
  ASSERT_TRUE(server->ok());
  server->use();
  ASSERT_EQ(ed.PlaySound(), 0);
  // The position would advance on the null device too, so the kind is what proves the server was
  // found again.
  EXPECT_EQ(ed.playbackDevice()->kind(), audio::OutputDevice::Kind::Pulse);
  EXPECT_TRUE(waitUntil([&] { return ed.PlaybackPosition() > 22050; }, 6000));
  ed.StopSound();
  qunsetenv("SUITE_AUDIO_OUTPUT");
}

}  // namespace
