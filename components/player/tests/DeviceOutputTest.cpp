// Real sound: a tone played on player 0 reaches the server's null sink, captured from its monitor.
// Runs against the private server of the test command; skipped without one.
#include "components/player/tests/PlayerFixture.h"

#include "components/audio/device/Devices.h"
#include "components/audio/device/tests/PrivateSink.h"
#include "testsupport/SoundServer.h"

#include <QFile>
#include <cstring>

namespace player::test {
namespace {

class DeviceOutputTest : public PlayerTest {};

TEST_F(DeviceOutputTest, ToneOnPlayerZeroIsCapturedFromTheMonitor) {
  if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || !audio::soundServerAvailable() || !haveTool("parec"))
    GTEST_SKIP() << "no PulseAudio server (run through scripts/test) or no parec";
  setAudio("Output", "Pulse");
  PrivateSink sink;
  Amp3dj a;
  ASSERT_EQ(a.InitPlayers(2, nullptr, 0, 0, 0, 0), 2);
  ASSERT_EQ(a.outputDevice(0)->kind(), audio::OutputDevice::Kind::Pulse);
  ASSERT_EQ(a.LoadSound(0, fixture(sine(1500, 10.0, 48000, 1, 0.5))), 0);
  ASSERT_EQ(a.SetVolume(0, 50), 0);
  ASSERT_EQ(a.PlaySound(0), 0);
  // A sink that has just been made may take a moment before it asks for sound.
  EXPECT_TRUE(waitFor([&] { return a.GetPosition(0) > 1000; }, 6000));
  const QString raw = tempPath("cap.raw");
  runTool({"timeout", "2", "parec", "-d", sink.monitor(), "--format=float32le", "--rate=44100",
           "--channels=1", "--latency-msec=20", raw});
  EXPECT_EQ(a.GetPlayerStatus(0), 1);
  a.StopSound(0);
  QFile f(raw);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  std::vector<float> mono(size_t(bytes.size()) / 4);
  std::memcpy(mono.data(), bytes.constData(), mono.size() * 4);
  ASSERT_GT(mono.size(), 44100u / 2);
  const std::vector<float> tail(mono.end() - 22050, mono.end());
  EXPECT_NEAR(dominantFrequency(tail, 44100), 1500, kFrequencyHz + 2);
  EXPECT_NEAR(toDb(toneAmplitude(tail, 44100, 1500)), toDb(0.25), kLevelDb);
}

TEST_F(DeviceOutputTest, AnOutputRestingWhileNothingPlaysWakesForTheNextSound) {
  if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || !audio::soundServerAvailable())
    GTEST_SKIP() << "no PulseAudio server (run through scripts/test)";
  setAudio("Output", "Pulse");
  Amp3dj a;
  ASSERT_EQ(a.InitPlayers(1, nullptr, 0, 0, 0, 0), 1);
  ASSERT_EQ(a.LoadSound(0, fixture(sine(440, 3.0, 44100, 2, 0.3))), 0);
  // Nothing plays: the output rests (no wake-ups of an idle program).
  ASSERT_TRUE(waitFor([&] { return a.outputsResting(); }, 10000));
  ASSERT_EQ(a.PlaySound(0), 0);
  EXPECT_TRUE(waitFor([&] { return a.GetPosition(0) > 1000; }, 6000)) << "the sound moves on";
  EXPECT_FALSE(a.outputsResting());
  a.StopSound(0);
}

// The server ends mid-play (a crash or a stop): the player is stopped as by StopSound instead of
// frozen at "playing"; it plays silently while no server answers and is heard again on the next
// Play once the server is back.
TEST_F(DeviceOutputTest, APlayerWhoseServerGoesAwayStopsAndFindsTheServerAgain) {
  auto server = std::make_unique<suite::test::OwnSoundServer>();
  if (!server->ok()) GTEST_SKIP() << "no pulseaudio";
  server->use();
  setAudio("Output", "Pulse");
  Amp3dj a;
  int stopped = 0;
  QObject::connect(&a, &Amp3dj::SoundStopped, [&](short) { ++stopped; });
  ASSERT_EQ(a.InitPlayers(1, nullptr, 0, 0, 0, 0), 1);
  ASSERT_EQ(a.LoadSound(0, fixture(sine(440, 30.0, 44100, 2, 0.3))), 0);
  ASSERT_EQ(a.PlaySound(0), 0);
  ASSERT_TRUE(waitFor([&] { return a.GetPosition(0) > 500; }, 6000));
  server->kill();
  EXPECT_TRUE(waitFor([&] { return stopped == 1 && a.GetPlayerStatus(0) != 1; }, 10000))
      << "status " << a.GetPlayerStatus(0);

  // No server: Play is taken and the sound moves on, unheard.
  ASSERT_EQ(a.PlaySound(0), 0);
  EXPECT_TRUE(waitFor([&] { return a.GetPosition(0) > 300; }, 6000));
  EXPECT_EQ(a.outputDevice(0)->kind(), audio::OutputDevice::Kind::Null);
  a.StopSound(0);

  server = std::make_unique<suite::test::OwnSoundServer>();
  ASSERT_TRUE(server->ok());
  server->use();
  ASSERT_EQ(a.PlaySound(0), 0);
  EXPECT_TRUE(waitFor([&] { return a.outputDevice(0)->kind() == audio::OutputDevice::Kind::Pulse; }, 6000));
  const int32_t from = a.GetPosition(0);
  EXPECT_TRUE(waitFor([&] { return a.GetPosition(0) > from + 500; }, 6000)) << "heard on the server again";
  EXPECT_EQ(a.GetPlayerStatus(0), 1);
  a.StopSound(0);
}

}  // namespace
}  // namespace player::test

