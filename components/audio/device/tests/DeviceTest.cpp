// Sound devices: the file device renders exactly what its source gives, the null device keeps
// real time without a server, the choice of back end follows the settings, and the WAV image
// player plays once or looped and stops. The sound-server checks run against the private server
// of the test command and are skipped without one.
#include "components/audio/device/ClockedOutput.h"
#include "components/audio/device/Devices.h"
#include "components/audio/device/InputDevice.h"
#include "components/audio/device/WavImagePlayer.h"
#include "components/audio/device/tests/PrivateSink.h"
#include "platform/core/SettingsStore.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

using namespace suite::test;

namespace {

// A ramp of known numbers: sample k of channel c is (k * 2 + c) / 2^20.
struct Ramp : audio::RenderSource {
  int channels = 2;
  std::atomic<int64_t> next{0};
  std::atomic<int> largestRequest{0};
  // Every value is an integer over a power of two, which a float holds exactly while the integer
  // stays below 2^24. That lets a test compare with equality: frame 9999 of channel 1 is 19999 /
  // 2^20.
  void render(float* out, int frames) noexcept override {
    if (frames > largestRequest) largestRequest = frames;
    for (int i = 0; i < frames; ++i, ++next)
      for (int c = 0; c < channels; ++c) out[i * channels + c] = float((next * 2 + c) / 1048576.0);
  }
};

void setAudio(const QString& name, const QString& value) {
  platform::SettingsStore::instance().setValue(QStringLiteral("SOFTWARE\\AudioSuite\\Audio"), name,
                                               {platform::SettingsStore::String, value});
}

// An unset or empty PULSE_SERVER counts as no server even if one could be reached by default,
// which keeps a user's own sound server out of the checks that ask here.
bool serverRunning() { return !qEnvironmentVariableIsEmpty("PULSE_SERVER") && audio::soundServerAvailable(); }

// A file that can't be opened gives an empty array, which then fails as an image or in the
// caller's size check.
QByteArray wavBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts sleeps, not clock time, so a busy machine waits longer than `ms`, not shorter. With ms =
// 10 the predicate is tried at once, after 5 ms, and a last time after the second sleep. No Qt
// events run meanwhile.
template <typename Pred>
bool waitFor(Pred pred, int ms) {
  for (int t = 0; t < ms; t += 5) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

class DeviceTest : public SuiteTest {
protected:
  // Runs also when a fatal assertion has left the test body early, so a forced failure or an
  // output override does not reach the next test in this process.
  void TearDown() override {
    audio::forceOpenFailure(false);
    qunsetenv("SUITE_AUDIO_OUTPUT");
    SuiteTest::TearDown();
  }
};

TEST_F(DeviceTest, SteppedFileDeviceWritesExactlyWhatWasRendered) {
  const QString path = tempPath("out.wav");
  audio::FileOutput dev({48000, 2}, path, /*stepped*/ true);
  Ramp ramp;
  ASSERT_TRUE(dev.start(&ramp));
  ASSERT_TRUE(dev.advance(10000));  // more than one block: split into device-sized calls
  EXPECT_LE(ramp.largestRequest.load(), audio::OutputDevice::kMaxBlockFrames);
  EXPECT_EQ(dev.framesRendered(), 10000);
  dev.stop();
  const Sound out = readWav(path);
  EXPECT_EQ(out.rate, 48000);
  ASSERT_EQ(out.channels, 2);
  ASSERT_EQ(out.frames(), 10000);
  // The two ends and two neighbours between them are enough: a frame lost or repeated earlier
  // would shift the values at a later spot by 2 / 2^20.
  for (int64_t k : {int64_t(0), int64_t(4095), int64_t(4096), int64_t(9999)})
    for (int c = 0; c < 2; ++c) EXPECT_EQ(out.samples[size_t(k * 2 + c)], float((k * 2 + c) / 1048576.0));
}

TEST_F(DeviceTest, NullDeviceKeepsRealTime) {
  audio::NullOutput dev({44100, 2});
  Ramp ramp;
  QElapsedTimer clock;
  // The clock starts before the device, so the time it shows covers all the rendering.
  clock.start();
  ASSERT_TRUE(dev.start(&ramp));
  // It advances (not stalled) with the clock: never more frames than the time passed allows, plus
  // a block (not running free), however late this thread looks.
  EXPECT_TRUE(waitFor([&] { return ramp.next.load() > 44100 / 10; }, 10000));
  dev.stop();
  // The count is taken after stop, when it no longer moves, and before the clock is read, so a
  // delay here can just loosen the bound. The slack of 0.25 s is 11025 frames.
  const int64_t n = ramp.next.load();
  EXPECT_LT(n, int64_t(44100 * (clock.elapsed() / 1000.0 + 0.25)));
  EXPECT_EQ(dev.framesRendered(), n);
}

TEST_F(DeviceTest, BackEndFollowsSettingsAndFallsBackToNull) {
  setAudio("Output", "File");
  setAudio("OutputFile", tempPath("dev.wav"));
  auto dev = audio::openOutput(0, {44100, 2});
  ASSERT_TRUE(dev);
  EXPECT_EQ(dev->kind(), audio::OutputDevice::Kind::File);
  EXPECT_FALSE(dev->isStepped());

  // The file setting stays as it was; the clock setting alone must turn the next opened device
  // into a stepped one.
  setAudio("OutputClock", "Stepped");
  EXPECT_TRUE(audio::openOutput(0, {44100, 2})->isStepped());

  setAudio("Output", "Null");
  EXPECT_EQ(audio::openOutput(0, {44100, 2})->kind(), audio::OutputDevice::Kind::Null);

  // The environment wins over the setting; a server that is not there gives the null device.
  setAudio("Output", "Pulse");
  const QByteArray saved = qgetenv("PULSE_SERVER");
  // A path inside the test's own folder where no socket exists makes the connection fail on
  // whatever machine this runs.
  qputenv("PULSE_SERVER", ("unix:" + tempPath("no-such-socket")).toLocal8Bit());
  EXPECT_FALSE(audio::soundServerAvailable());
  EXPECT_EQ(audio::openOutput(0, {44100, 2})->kind(), audio::OutputDevice::Kind::Null);
  EXPECT_TRUE(audio::listInputDevices().empty());
  EXPECT_EQ(audio::outputDeviceCount(), 1);
  // The address is put back before the override is tried: with a server running, Null can then
  // come from the override alone, not from the fallback. An empty saved value is treated as unset.
  if (saved.isEmpty()) qunsetenv("PULSE_SERVER"); else qputenv("PULSE_SERVER", saved);
  qputenv("SUITE_AUDIO_OUTPUT", "Null");
  EXPECT_EQ(audio::openOutput(0, {44100, 2})->kind(), audio::OutputDevice::Kind::Null);
}

TEST_F(DeviceTest, ForcedFailureAndBadFormatsOpenNothing) {
  int error = 0;
  audio::forceOpenFailure(true);
  EXPECT_FALSE(audio::openOutput(0, {44100, 2}, &error));
  EXPECT_LT(error, 0);
  // Lifted here, so that the refusals below come from the arguments and settings themselves: a
  // negative index, a zero rate, zero channels.
  audio::forceOpenFailure(false);
  EXPECT_FALSE(audio::openOutput(-1, {44100, 2}, &error));
  EXPECT_FALSE(audio::openOutput(0, {0, 2}, &error));
  EXPECT_FALSE(audio::openOutput(0, {44100, 0}, &error));
  setAudio("Output", "File");  // a file device without a file
  EXPECT_FALSE(audio::openOutput(0, {44100, 2}, &error));
}

TEST_F(DeviceTest, WavImagePlaysOnceThenStopsAndLoopsUntilStopped) {
  setAudio("Output", "File");
  const QString path = tempPath("image.wav");
  setAudio("OutputFile", path);
  const Sound tone = sine(1000, 0.05, 22050, 1, 0.25);
  ASSERT_TRUE(writeWav(tempPath("src.wav"), tone, 16));
  const QByteArray image = wavBytes(tempPath("src.wav"));

  audio::WavImagePlayer player;
  EXPECT_FALSE(player.play(QByteArray("not a wav file"), false));
  EXPECT_FALSE(player.isPlaying());

  ASSERT_TRUE(player.play(image, false));
  // The player reports the end once a frame past the last was asked for, so by then the whole tone
  // has been rendered.
  EXPECT_TRUE(waitFor([&] { return !player.isPlaying(); }, 3000));
  player.stop();
  Sound out = readWav(path);
  ASSERT_GE(out.frames(), tone.frames());
  // One 16-bit step is allowed, because the source file was rounded to 16 bits.
  for (int64_t i = 0; i < tone.frames(); ++i) ASSERT_NEAR(out.samples[size_t(i)], tone.samples[size_t(i)], 1.0 / 32768);
  EXPECT_LT(peak(std::vector<float>(out.samples.begin() + tone.frames(), out.samples.end())), 1e-9);

  // Looping: more than three passes reach the file, and it still plays.
  const qint64 frameBytes = (QFileInfo(path).size() - 44) / out.frames();
  // The file of the first run must go, or its size would count towards the wait below.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(player.play(image, true));
  // The frame size was worked out from the first file, so the wait holds for whatever sample
  // format the file device writes.
  EXPECT_TRUE(waitFor([&] { return QFileInfo(path).size() > 44 + 4 * tone.frames() * frameBytes; }, 10000));
  EXPECT_TRUE(player.isPlaying());
  player.stop();
  EXPECT_FALSE(player.isPlaying());
  out = readWav(path);
  ASSERT_GE(out.frames(), 3 * tone.frames());
  // The second pass repeats the first sample for sample.
  for (int64_t i = 0; i < tone.frames(); ++i)
    ASSERT_EQ(out.samples[size_t(tone.frames() + i)], out.samples[size_t(i)]);
}

TEST_F(DeviceTest, WavImagePlayerWithoutAnyServerPlaysSilentlyAndQuits) {
  const QByteArray saved = qgetenv("PULSE_SERVER");
  qputenv("PULSE_SERVER", ("unix:" + tempPath("none")).toLocal8Bit());
  const Sound tone = sine(1000, 0.02, 22050);
  ASSERT_TRUE(writeWav(tempPath("t.wav"), tone, 16));
  {
    audio::WavImagePlayer player;
    // Looped, so that the 20 ms tone cannot have ended before the next line asks.
    EXPECT_TRUE(player.play(wavBytes(tempPath("t.wav")), true));
    EXPECT_TRUE(player.isPlaying());
  }  // destroyed while looping: must return at once
  if (saved.isEmpty()) qunsetenv("PULSE_SERVER"); else qputenv("PULSE_SERVER", saved);
}

TEST_F(DeviceTest, ServerListsTheNullSinkAndItsMonitor) {
  if (!serverRunning()) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  bool sink = false;
  // Searches by name instead of comparing the whole list, since other tests may have sinks of
  // their own on the same server.
  for (const auto& d : audio::listOutputDevices()) sink |= d.name == "suite_null";
  EXPECT_TRUE(sink);
  bool monitor = false;
  for (const auto& d : audio::listInputDevices())
    if (d.name == "suite_null.monitor") monitor = d.isMonitor && d.monitorOf == "suite_null";
  EXPECT_TRUE(monitor);
  EXPECT_GE(audio::outputDeviceCount(), 2);  // suite_null and suite_null_mic
}

TEST_F(DeviceTest, ToneOnTheServerIsHeardOnTheMonitor) {
  if (!serverRunning() || !haveTool("parec")) GTEST_SKIP() << "no PulseAudio server or parec";
  const Sound tone = sine(1000, 1.0, 44100, 2, 0.5);
  ASSERT_TRUE(writeWav(tempPath("tone.wav"), tone, 16));
  // Must come before play, because its constructor sets PULSE_SINK for this process. Declared
  // ahead of the player, it is also destroyed after it, so the sink outlasts the stream.
  PrivateSink sink;
  audio::WavImagePlayer player;
  ASSERT_TRUE(player.play(wavBytes(tempPath("tone.wav")), true));
  const QString raw = tempPath("cap.raw");
  const int rc = runTool({"timeout", "2.5", "parec", "-d", sink.monitor(), "--format=float32le", "--rate=44100",
                          "--channels=1", "--latency-msec=20", raw});
  player.stop();
  (void)rc;  // timeout ends parec on purpose
  const QByteArray bytes = wavBytes(raw);
  // The capture is raw floats with no header; the division drops a sample cut short when the
  // recorder was ended.
  std::vector<float> mono(size_t(bytes.size()) / 4);
  memcpy(mono.data(), bytes.constData(), mono.size() * 4);
  // Guards the step back of 22050 samples below, which needs at least that many.
  ASSERT_GT(mono.size(), 44100u / 2);
  // The last half second (the start may hold silence from before the stream began).
  const std::vector<float> tail(mono.end() - 22050, mono.end());
  EXPECT_NEAR(dominantFrequency(tail, 44100), 1000, 4);
  // Within 1 dB of 0.5 means an amplitude between about 0.45 and 0.56.
  EXPECT_NEAR(toDb(toneAmplitude(tail, 44100, 1000)), toDb(0.5), 1.0);
}

TEST_F(DeviceTest, CaptureFromAMonitorRecordsWhatTheSinkPlays) {
  if (!serverRunning()) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  PrivateSink sink;
  struct Store : audio::CaptureTarget {
    std::vector<float> samples;  // reserved before start: captured() must not allocate
    std::atomic<size_t> used{0};
    void captured(const float* x, int frames) noexcept override {
      // Clamps to the room left: with 352000 of 352800 samples used, a block of 512 stereo frames
      // gives 800 samples, and later blocks give none.
      const size_t n = std::min(size_t(frames) * 2, samples.size() - used);
      std::copy(x, x + n, samples.begin() + used);
      // Raised after the copy, so the polling test thread never counts samples that are not yet
      // written.
      used += n;
    }
  } store;
  // Sized, not merely reserved, as captured() writes through iterators: 352800 samples are four
  // seconds of stereo.
  store.samples.resize(44100 * 2 * 4);
  auto in = audio::openInput(sink.monitor(), {44100, 2});
  ASSERT_TRUE(in);
  ASSERT_TRUE(in->start(&store));
  const Sound tone = stereoTones(500, 1500, 1.0, 44100, 0.5);
  ASSERT_TRUE(writeWav(tempPath("st.wav"), tone, 16));
  audio::WavImagePlayer player;
  ASSERT_TRUE(player.play(wavBytes(tempPath("st.wav")), true));
  // Half the store is two seconds, which leaves the start room for silence from before the player
  // began.
  ASSERT_TRUE(waitFor([&] { return store.used >= store.samples.size() / 2; }, 5000));
  player.stop();
  in->stop();
  EXPECT_GT(in->framesCaptured(), 44100);
  Sound got;
  got.channels = 2;
  // Takes the last 44100 samples, half a second of stereo. The used count grows by whole frames,
  // so the slice starts on channel 0.
  got.samples.assign(store.samples.begin() + store.used - 44100, store.samples.begin() + store.used);
  // Different tones on the two channels show up a swap or a mix between them.
  EXPECT_NEAR(dominantFrequency(got.channel(0), 44100), 500, 4);
  EXPECT_NEAR(dominantFrequency(got.channel(1), 44100), 1500, 4);

  int error = 0;
  EXPECT_FALSE(audio::openInput("", {0, 2}, &error));
  EXPECT_LT(error, 0);
}

}  // namespace
