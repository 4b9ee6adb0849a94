// The capture object: devices and sources of the test server (and of a fake directory for
// ports), block capture from a pipe source fed generated sound, levels, gain control, and the
// ways a capture ends.
#include "components/audio/capture/AudioRecord.h"
#include "components/audio/capture/CaptureRing.h"

#include "components/audio/Decoder.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/device/tests/PipeSource.h"
#include "components/audio/device/tests/PushInput.h"
#include "testsupport/Signals.h"
#include "testsupport/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <cmath>
#include <map>

namespace suite::test {
namespace {

using audio::AudioRecord;

// A directory of capture sources held by the test: ports, an active port, volumes.
class FakeSources : public audio::CaptureSources {
public:
  std::vector<audio::CaptureSource> sources;
  QString def;
  std::vector<audio::CaptureSource> list() const override { return sources; }
  QString defaultSource() const override { return def; }
  void setActivePort(const QString& source, const QString& port) override {
    for (auto& s : sources)
      if (s.name == source)
        for (size_t i = 0; i < s.ports.size(); ++i)
          if (s.ports[i].name == port) s.activePort = int(i);
  }
  // Stores the value as it comes, without clamping, so a limited value found here was limited by
  // the AudioRecord.
  void setVolume(const QString& source, int volume) override {
    for (auto& s : sources)
      if (s.name == source) s.volume = volume;
  }
  void setBalance(const QString& source, int balance) override {
    for (auto& s : sources)
      if (s.name == source) s.balance = balance;
  }
};

// Collects the blocks and timer values that a recording signals. attach() captures this object's
// address, so it must stay in place for as long as the recording can signal.
struct Blocks {
  std::vector<std::vector<int16_t>> blocks;
  std::vector<std::array<int64_t, 3>> timers;  // frames, left, right
  void attach(AudioRecord& rec) {
    QObject::connect(&rec, &AudioRecord::EndArrayRecord, [this, &rec](int n) {
      // Checked before the block is added: the first signal carries 1, and the number rises by one
      // with each block.
      EXPECT_EQ(n, int(blocks.size()) + 1);
      blocks.emplace_back();
      rec.GetRecordedArray(blocks.back());
    });
    QObject::connect(&rec, &AudioRecord::Timer, [this](qint64 f, int l, int r) { timers.push_back({f, l, r}); });
  }
  std::vector<int16_t> joined() const {
    std::vector<int16_t> all;
    for (const auto& b : blocks) all.insert(all.end(), b.begin(), b.end());
    return all;
  }
};

std::vector<int16_t> pcm16(const Sound& s) {
  std::vector<int16_t> out(s.samples.size());
  audio::toPcm16(s.samples.data(), out.data(), int64_t(out.size()));
  return out;
}

// Noise that repeats nowhere, so that the offset of a capture is found without doubt.
Sound noise(double seconds, int rate, int channels, double amplitude) {
  Sound s{rate, channels, {}};
  // The fixed seed gives the same noise in each run, and the unsigned arithmetic wraps at 32 bits
  // by definition. The upper 24 bits, divided by 2^24, give 0 up to but not including 1, which is
  // then stretched to -1..1; a value of 2^23 becomes 0.
  uint32_t x = 12345;
  s.samples.resize(size_t(seconds * rate) * size_t(channels));
  for (float& v : s.samples) {
    x = x * 1664525u + 1013904223u;
    v = float(amplitude * (double(x >> 8) / double(1 << 24) * 2.0 - 1.0));
  }
  return s;
}

// The offset of `want` inside `got` (whole frames), by matching the first second; -1 if none.
int64_t offsetOf(const std::vector<int16_t>& got, const std::vector<int16_t>& want, int channels, int rate) {
  // A signal shorter than one second is matched whole, and an empty one matches at 0.
  const size_t probe = std::min(want.size(), size_t(rate * channels));
  // Adding off and probe, rather than subtracting from got.size(), avoids unsigned wrap-around
  // when got is shorter than the probe. Steps of one frame keep the channels aligned.
  for (size_t off = 0; off + probe <= got.size(); off += size_t(channels))
    if (std::equal(want.begin(), want.begin() + std::ptrdiff_t(probe), got.begin() + std::ptrdiff_t(off)))
      return int64_t(off) / channels;
  return -1;
}

class AudioRecordTest : public SuiteTest {};

TEST_F(AudioRecordTest, WalksOfDevicesAndSourcesListEachOnceWithPortsAndVolumes) {
  auto fake = std::make_shared<FakeSources>();
  audio::CaptureSource mic{1, "alsa_input.card", "Built-in Audio", false,
                           {{"analog-input-mic", "Microphone"}, {"analog-input-linein", "Line In"},
                            {"analog-input-dock", "Dock"}},
                           1, 40000};
  // The server indexes run 1, 7, 2 down the list, so the walk below shows that devices are
  // numbered by their place in the list and not by index.
  audio::CaptureSource virt{7, "virtual", "Virtual Source", false, {}, -1, 65535};
  audio::CaptureSource mon{2, "speakers.monitor", "Monitor of Speakers", true, {}, -1, 65535};
  fake->sources = {mic, virt, mon};
  fake->def = "virtual";
  AudioRecord rec(fake);
  EXPECT_EQ(rec.Device(), 1) << "the default source is current at creation";

  // The device walk of the programs: 0 to DeviceCount inclusive.
  std::vector<QString> devices;
  const int count = rec.DeviceCount();
  ASSERT_EQ(count, 3);
  // Place 3 is one past the last device: it must read as not recordable and have an empty name, so
  // the inclusive walk still collects three.
  for (int i = 0; i <= count; ++i) {
    rec.setDevice(i);
    if (rec.DeviceCanRecord()) devices.push_back(rec.DeviceName());
    else EXPECT_TRUE(rec.DeviceName().isEmpty());
  }
  EXPECT_EQ(devices, (std::vector<QString>{"Built-in Audio", "Virtual Source", "Monitor of Speakers"}));

  // The source walk of the device with ports: each port once, the active one found.
  rec.setDevice(0);
  // SourceCount is the index of the last port, 2 for three ports, so an inclusive walk meets each
  // port once. One source gives 0 and none gives -1.
  ASSERT_EQ(rec.SourceCount(), 2);
  std::vector<QString> names;
  int active = -1;
  for (int i = 0; i <= rec.SourceCount(); ++i) {
    rec.setSource(i);
    names.push_back(rec.SourceName());
    if (rec.SourceSelected()) active = i;
  }
  EXPECT_EQ(names, (std::vector<QString>{"Microphone", "Line In", "Dock"}));
  EXPECT_EQ(active, 1);
  // setSource() only moves the view: the walk above visited all three ports and still found port 1
  // active. Selecting is what changes the directory's active port, here from 1 to 2.
  rec.setSource(2);
  rec.setSourceSelected(true);
  EXPECT_EQ(fake->sources[0].activePort, 2);
  EXPECT_TRUE(rec.SourceSelected());
  EXPECT_EQ(rec.SourceVolume(), 40000);
  // Values outside 0-65535 are limited before they reach the directory: 70000 arrives as 65535,
  // and -5 reads back as 0.
  rec.setSourceVolume(70000);
  EXPECT_EQ(fake->sources[0].volume, 65535);
  rec.setSourceVolume(-5);
  EXPECT_EQ(rec.SourceVolume(), 0);

  // A virtual source has no ports: one source named after it, active.
  rec.setDevice(1);
  EXPECT_EQ(rec.SourceCount(), 0);
  rec.setSource(0);
  EXPECT_EQ(rec.SourceName(), "Virtual Source");
  EXPECT_TRUE(rec.SourceSelected());
  // No device: no source, so the inclusive walk adds nothing.
  rec.setDevice(3);
  EXPECT_EQ(rec.SourceCount(), -1);
  EXPECT_TRUE(rec.SourceName().isEmpty());
  rec.setDevice(-1);
  EXPECT_FALSE(rec.DeviceCanRecord());
}

TEST_F(AudioRecordTest, ServerSourcesInputsFirstAndVolumeFollowsBothWays) {
  if (!serverRunning()) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  PipeSource pipe(tempDir());
  ASSERT_TRUE(pipe.ok());
  AudioRecord rec;
  std::map<QString, int> seen;
  // Starting at -1 lets the check below tell a pipe source that was not found from one at place 0.
  int pipeAt = -1, monitorAt = -1;
  const int count = rec.DeviceCount();
  for (int i = 0; i <= count; ++i) {
    rec.setDevice(i);
    if (!rec.DeviceCanRecord()) continue;
    ++seen[rec.DeviceServerName()];
    if (rec.DeviceServerName() == pipe.name()) pipeAt = i;
    if (rec.DeviceServerName() == "suite_null.monitor") monitorAt = i;
  }
  // operator[] adds an absent name with 0, so a device that was not listed fails the comparison,
  // as does one listed twice.
  EXPECT_EQ(seen[pipe.name()], 1);
  EXPECT_EQ(seen["suite_null.monitor"], 1);
  ASSERT_GE(pipeAt, 0);
  EXPECT_LT(pipeAt, monitorAt) << "inputs come before sink monitors";

  rec.setDevice(pipeAt);
  // serverVolumeOf(32768) is 32769 of 65536, which pactl shows as 50%. The change is sent without
  // waiting, so the tool is asked until it shows.
  rec.setSourceVolume(32768);
  QString out;
  EXPECT_TRUE(waitFor([&] {
    runTool({"pactl", "get-source-volume", pipe.name()}, &out);
    return out.contains("50%");
  })) << out.toStdString();
  // Now the change comes from outside and must reach the object through the server's events. 25%
  // is 16384 of 65536, which volumeOfServer() also gives as 16384; the tolerance of 1 is for
  // rounding.
  runTool({"pactl", "set-source-volume", pipe.name(), "25%"});
  EXPECT_TRUE(waitFor([&] { return std::abs(rec.SourceVolume() - 16384) <= 1; })) << rec.SourceVolume();

  // Balance turns the other side down and keeps the volume; a later volume keeps the balance.
  rec.setSourceBalance(0);
  EXPECT_TRUE(waitFor([&] {
    runTool({"pactl", "get-source-volume", pipe.name()}, &out);
    return out.contains(QRegularExpression("front-left: \\d+ / +25%.*front-right: 0 / +0%"));
  })) << out.toStdString();
  EXPECT_TRUE(waitFor([&] { return rec.SourceBalance() == 0; }));
  EXPECT_EQ(rec.SourceVolume(), 16384);
  // The right channel is at 0, and scaling leaves it there while the left goes from 25% to 100%.
  rec.setSourceVolume(65535);
  EXPECT_TRUE(waitFor([&] {
    runTool({"pactl", "get-source-volume", pipe.name()}, &out);
    return out.contains(QRegularExpression("front-left: \\d+ / +100%.*front-right: 0 / +0%"));
  })) << out.toStdString();
  rec.setSourceBalance(50);
  EXPECT_TRUE(waitFor([&] { return rec.SourceBalance() == 50; }));
}

TEST_F(AudioRecordTest, TwelveSecondsInFiveSecondBlocksEqualTheFedSignalWithLevels) {
  if (!serverRunning()) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  PipeSource pipe(tempDir());
  ASSERT_TRUE(pipe.ok());
  AudioRecord rec;
  rec.DeviceCount();
  // The comma operator selects the device and then compares its name. Without a match the loop
  // ends on the last device, which the assertion after it catches.
  for (int i = 0; i < rec.DeviceCount(); ++i)
    if (rec.setDevice(i), rec.DeviceServerName() == pipe.name()) break;
  ASSERT_EQ(rec.DeviceServerName(), pipe.name());
  ASSERT_EQ(rec.SetFormat(44100, 2), 0);
  // 5000 ms at 44100 Hz are 220500 frames, so the 529200 frames of twelve seconds make two full
  // blocks and one of 88200.
  rec.setArraySize(rec.MsToSamples(5000));
  ASSERT_EQ(rec.ArraySize(), 220500);
  Blocks got;
  got.attach(rec);
  ASSERT_EQ(rec.StartRecord(), 0);

  const Sound tone = sine(1000, 4, 44100, 2, 0.1);  // -20 dBFS
  const Sound quiet = silence(4, 44100, 2);
  const Sound rest = noise(4, 44100, 2, 0.3);
  // The whole signal in the 16-bit form that the blocks use, so that the capture can be compared
  // sample by sample.
  const std::vector<int16_t> fed = pcm16(concat({tone, quiet, rest}));
  int64_t expected = 0;
  // Feeds one part and waits until the frames fed so far have arrived: 176400 after the tone,
  // 352800 after the silence and 529200 after the noise. FramesArrived() moves on without event
  // delivery, so waiting on it hands out no blocks.
  auto feedAndWait = [&](const Sound& s) {
    pipe.feed(s);
    pipe.join();
    expected += s.frames();
    // The UI thread delivers nothing meanwhile: what arrives waits in the ring.
    return waitFor([&] { return rec.FramesArrived() >= expected; });
  };
  ASSERT_TRUE(feedAndWait(tone));
  rec.deliverPendingEvents();
  ASSERT_FALSE(got.timers.empty());
  // The tone of -20 dBFS reads as about 80 on both channels, and the silence that follows as 2 at
  // most.
  EXPECT_NEAR(got.timers.back()[1], 80, 1);
  EXPECT_NEAR(got.timers.back()[2], 80, 1);
  ASSERT_TRUE(feedAndWait(quiet));
  rec.deliverPendingEvents();
  EXPECT_LE(got.timers.back()[1], 2);
  EXPECT_LE(got.timers.back()[2], 2);
  EXPECT_EQ(got.timers.back()[0], 8 * 44100);
  // 352800 frames fill the first block of 220500 but not the second, which would need 441000.
  EXPECT_EQ(got.blocks.size(), 1u);
  // The last four seconds (and the rest of the second block) are never polled for.
  ASSERT_TRUE(feedAndWait(rest));
  // Stopping has to hand over what still waits: the rest of the second block and the shorter third
  // one.
  EXPECT_EQ(rec.StopRecord(), 0);

  ASSERT_EQ(got.blocks.size(), 3u);
  EXPECT_EQ(got.blocks[0].size(), 220500u * 2);
  EXPECT_EQ(got.blocks[1].size(), 220500u * 2);
  EXPECT_EQ(got.blocks[2].size(), 88200u * 2);
  const std::vector<int16_t> all = got.joined();
  EXPECT_EQ(offsetOf(all, fed, 2, 44100), 0);
  EXPECT_TRUE(all == fed) << "the capture differs from the fed signal";
  EXPECT_EQ(rec.SamplesToMs(int64_t(all.size()) / 2), 12000);

  std::vector<int16_t> last;
  // The comparison starts 8 values, four stereo frames, before the end of the fed signal.
  rec.GetLastSamples(8, last);
  EXPECT_TRUE(std::equal(last.begin(), last.end(), fed.end() - 8));
}

TEST_F(AudioRecordTest, AgcBringsAQuietInputIntoItsRangeWithinTheAttackTime) {
  AudioRecord rec(std::make_shared<FakeSources>());
  // Points to the device that the factory makes, so it is usable only after StartRecord(). The
  // capture owns the device and destroys it on stopping.
  PushInput* input = nullptr;
  rec.setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&input));
  ASSERT_EQ(rec.SetFormat(44100, 1), 0);
  rec.setArraySize(4410);  // 100 ms blocks
  rec.setAGCEnabled(true);
  rec.setAGCLowLevel(-20);
  rec.setAGCHighLevel(-10);
  // In AutoGain this is 1 dB per 10 ms chunk. A peak of -40 dBFS needs 20 dB to reach the low
  // level of -20, so the climb takes 20 chunks, the first two blocks.
  rec.setAGCAttackTime(200);  // 20 dB in 200 ms: 20 dB are needed
  Blocks got;
  got.attach(rec);
  ASSERT_EQ(rec.StartRecord(), 0);
  input->push(sine(440, 1, 44100, 1, 0.01).samples);  // -40 dBFS
  rec.deliverPendingEvents();
  rec.StopRecord();
  // One second of 44100 frames in blocks of 4410.
  ASSERT_EQ(got.blocks.size(), 10u);
  auto peakDb = [](const std::vector<int16_t>& b) {
    int p = 0;
    // Widened to int before abs, since 32768 does not fit in int16_t.
    for (int16_t s : b) p = std::max(p, std::abs(int(s)));
    return 20 * std::log10(p / 32768.0);
  };
  // After the first 100 ms the gain has risen by about 10 dB, so the peak is near -30 dBFS.
  EXPECT_LT(peakDb(got.blocks[0]), -20.5) << "the gain moves no faster than the attack time";
  // The target is reached at the end of block 1; starting at block 3 leaves one block of slack.
  // The limits are half a dB wider than the range on either side.
  for (size_t i = 3; i < got.blocks.size(); ++i) {
    EXPECT_GE(peakDb(got.blocks[i]), -20.5) << i;
    EXPECT_LE(peakDb(got.blocks[i]), -9.5) << i;
  }
}

TEST_F(AudioRecordTest, EndsOfACaptureAndInputsItRefuses) {
  AudioRecord rec(std::make_shared<FakeSources>());
  EXPECT_EQ(rec.DeviceCount(), 0);
  EXPECT_EQ(rec.StartRecord(), audio::NoDevice);
  // A refused format changes nothing: the rate still reads 44100 afterwards.
  EXPECT_EQ(rec.SetFormat(7999, 2), audio::BadArgument);
  EXPECT_EQ(rec.SetFormat(44100, 3), audio::BadArgument);
  EXPECT_EQ(rec.SampleRate(), 44100);
  // Stopping is allowed when nothing records, and more than once.
  EXPECT_EQ(rec.StopRecord(), 0);
  EXPECT_EQ(rec.StopRecord(), 0);
  EXPECT_EQ(rec.MsToSamples(1), 44);      // 44.1 rounds down
  EXPECT_EQ(rec.SamplesToMs(22), 0);      // 0.499 ms
  EXPECT_EQ(rec.SamplesToMs(23), 1);      // 0.52 ms

  PushInput* input = nullptr;
  rec.setInputFactory(PushInput::factory<audio::Capture::InputFactory>(&input));
  rec.setArraySize(1000);
  Blocks got;
  got.attach(rec);
  ASSERT_EQ(rec.StartRecord(), 0);
  // A second start is refused and leaves the running capture alone, as the blocks below show.
  EXPECT_EQ(rec.StartRecord(), audio::Busy);
  // A handler that lets events run (DoEvents) is not re-entered with the next block.
  int depth = 0;
  // This handler delivers events from inside a block's signal while a second full block is
  // waiting. The depth must still be 1 each time, so that block may come only after the handler
  // has returned.
  QObject::connect(&rec, &AudioRecord::EndArrayRecord, [&](int) {
    EXPECT_EQ(++depth, 1);
    rec.deliverPendingEvents();
    --depth;
  });
  // 2500 stereo frames: two blocks of 1000 are complete, and 500 frames wait.
  input->push(std::vector<float>(2 * 2500, 0.25f));
  rec.deliverPendingEvents();
  EXPECT_EQ(got.blocks.size(), 2u);
  // The device goes away: what came is handed over and LastError says why.
  input->lost_ = true;
  // The loss is noticed during delivery, which ends the recording and hands over the 500 waiting
  // frames as a block of 1000 samples.
  rec.deliverPendingEvents();
  EXPECT_FALSE(rec.Recording());
  EXPECT_EQ(rec.LastError(), audio::DeviceLost);
  ASSERT_EQ(got.blocks.size(), 3u);
  EXPECT_EQ(got.blocks[2].size(), 1000u);
  // Stopping after the loss succeeds and keeps the reason in LastError().
  EXPECT_EQ(rec.StopRecord(), 0);
  EXPECT_EQ(rec.LastError(), audio::DeviceLost);
}

TEST_F(AudioRecordTest, WithoutAServerThereIsNoDeviceAndNoStart) {
  const QByteArray saved = qgetenv("PULSE_SERVER");
  // Points the client at a socket path in the test's own directory, where no server listens. The
  // old value is kept because the variable belongs to the whole process and would affect later
  // tests.
  qputenv("PULSE_SERVER", QString("unix:" + tempDir() + "/no-server").toUtf8());
  {
    AudioRecord rec;
    EXPECT_EQ(rec.DeviceCount(), 0);
    rec.setDevice(0);
    EXPECT_FALSE(rec.DeviceCanRecord());
    EXPECT_EQ(rec.SourceCount(), -1);
    EXPECT_EQ(rec.SourceVolume(), 0);
    // Without a device the volume reads 0, and setting it must do no harm.
    rec.setSourceVolume(100);
    // The error differs from the NoDevice that an empty directory gives in the test above.
    EXPECT_EQ(rec.StartRecord(), audio::NoServer);

    // The server comes: the next count finds its devices, with its default source current.
    if (saved.isEmpty()) qunsetenv("PULSE_SERVER");
    else qputenv("PULSE_SERVER", saved);
    if (serverRunning()) {
      EXPECT_GT(rec.DeviceCount(), 0);
      EXPECT_TRUE(rec.DeviceCanRecord());
      EXPECT_EQ(rec.DeviceServerName(), rec.sources()->defaultSource());
    }
  }
  // An empty saved value is treated as not set, so the variable is removed rather than set to an
  // empty string.
  if (saved.isEmpty()) qunsetenv("PULSE_SERVER");
  else qputenv("PULSE_SERVER", saved);
}

TEST_F(AudioRecordTest, AnUnpluggedServerSourceEndsTheCaptureWithWhatCame) {
  if (!serverRunning()) GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  auto pipe = std::make_unique<PipeSource>(tempDir(), 44100, 1);
  ASSERT_TRUE(pipe->ok());
  AudioRecord rec;
  for (int i = 0; i < rec.DeviceCount(); ++i)
    if (rec.setDevice(i), rec.DeviceServerName() == pipe->name()) break;
  ASSERT_EQ(rec.SetFormat(44100, 1), 0);
  rec.setArraySize(44100);
  Blocks got;
  got.attach(rec);
  ASSERT_EQ(rec.StartRecord(), 0);
  pipe->feed(sine(500, 1.5, 44100, 1, 0.5));
  pipe->join();
  // 1.5 s at 44100 Hz are 66150 frames. They must all have arrived before the source is unloaded,
  // or the sizes checked below would depend on timing.
  ASSERT_TRUE(waitFor([&] { return rec.FramesArrived() >= 66150; }));
  pipe->unload();
  // The end of the capture shows only while events are delivered, so the wait delivers them
  // itself.
  ASSERT_TRUE(waitFor([&] {
    rec.deliverPendingEvents();
    return !rec.Recording();
  }));
  EXPECT_EQ(rec.LastError(), audio::DeviceLost);
  // 66150 frames are one full block of 44100 and a last one of 22050; in mono a frame is one
  // sample.
  ASSERT_EQ(got.blocks.size(), 2u);
  EXPECT_EQ(got.blocks[1].size(), 22050u);
}

// The ring between the capture thread and the UI thread: runs of any length around its end come
// out in order, and a writer that finds it full drops the newest samples and counts them.
TEST(CaptureRingTest, RunsAroundTheEndComeOutInOrderAndOverflowIsCounted) {
  // With 7 places the runs start at 0, 3, 1, 2, 1, 1, 3 and 0. The run of 5 from place 3 is split
  // into 4 and 1, the run of 4 from place 3 stops exactly at the end, and the last run fills the
  // whole ring from its start.
  audio::CaptureRing ring(7);
  std::vector<float> in(64), out(64);
  float next = 0, expected = 0;
  for (size_t n : {3u, 5u, 1u, 6u, 7u, 2u, 4u, 7u}) {
    for (size_t i = 0; i < n; ++i) in[i] = next++;
    ASSERT_EQ(ring.write(in.data(), n), 0u);
    // Asks for more than is there; the read returns just the n samples written.
    ASSERT_EQ(ring.read(out.data(), 64), n);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(out[i], expected++) << "run of " << n;
  }
  // next is not advanced here, so it still names the first sample of this run. Of the 10 samples 7
  // fit and the last 3 are dropped, so the first 7 must come out.
  for (size_t i = 0; i < 10; ++i) in[i] = next + float(i);
  EXPECT_EQ(ring.write(in.data(), 10), 3u);
  EXPECT_EQ(ring.dropped(), 3u);
  ASSERT_EQ(ring.read(out.data(), 64), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(out[i], next + float(i));
}

}  // namespace
}  // namespace suite::test
