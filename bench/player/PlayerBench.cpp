// Player control figures:
//  - PlayToFirstBuffer: PlaySound on a WAV until the first block is ready for the device;
//  - ShapingThroughput: decode + tempo + 7-band equaliser, as a multiple of real time;
//  - RealTimePlayUnderruns: a play on the clocked null device with the equaliser and tempo on
//    while another thread keeps a core busy; reports underruns (BENCH_PLAYER_SECONDS, default 20,
//    600 for the ten-minute figure).
#include "components/audio/device/ClockedOutput.h"
#include "components/player/Amp3dj.h"
#include "components/player/Player.h"
#include "platform/core/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// The benchmarks play generated 440 Hz WAV files, kept in one temporary folder that lasts until
// the program exits. Two of them go through Amp3dj with the Null output selected, and wait on its
// progress or on the clock. ShapingThroughput instead pulls blocks from a Player itself, as fast
// as they can be rendered. Each calls useNullDevice before it creates a player, so the environment
// is set by then.
QTemporaryDir& dir() {
  static QTemporaryDir d;
  return d;
}

// The length is part of the name, so a second request for the same duration returns the existing
// file: 30 gives tone30.wav.
QString toneFile(double seconds) {
  const QString path = dir().filePath(QStringLiteral("tone%1.wav").arg(seconds));
  if (QFile::exists(path)) return path;
  const int rate = 44100, frames = int(seconds * rate);
  // Four bytes a frame: two channels of 16 bits, both given the same sample below.
  QByteArray data(frames * 4, 0);
  for (int i = 0; i < frames; ++i) {
    const int16_t v = int16_t(8000 * std::sin(2 * M_PI * 440 * i / rate));
    qToLittleEndian(v, data.data() + i * 4);
    qToLittleEndian(v, data.data() + i * 4 + 2);
  }
  QByteArray h;
  auto u32 = [&h](uint32_t v) { char b[4]; qToLittleEndian(v, b); h.append(b, 4); };
  auto u16 = [&h](uint16_t v) { char b[2]; qToLittleEndian(v, b); h.append(b, 2); };
  // The RIFF size leaves out its own first 8 bytes, so it is the 36 remaining header bytes plus
  // the data. Thirty seconds are 5292000 data bytes, which gives 5292036.
  h.append("RIFF"); u32(36 + uint32_t(data.size())); h.append("WAVEfmt "); u32(16); u16(1); u16(2); u32(rate);
  u32(rate * 4); u16(4); u16(16); h.append("data"); u32(uint32_t(data.size()));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(h + data);
  return path;
}

void useNullDevice() {
  // Puts the settings folder inside the temporary one, so it is deleted along with the tones.
  qputenv("SUITE_SETTINGS_DIR", dir().filePath("settings").toLocal8Bit());
  qputenv("SUITE_AUDIO_OUTPUT", "Null");
}

// Sets seven bands with gains alternating between -6 and +6, then the tempo, all on player 0.
// ShapingThroughput uses the same values on a bare Player.
void shape(player::Amp3dj& a) {
  const int hz[7] = {300, 800, 1500, 2500, 5000, 8000, 12000};
  for (int b = 0; b < 7; ++b) {
    a.EqualizerBandCreate(0, int16_t(b), hz[b], 12, 1);
    a.EqualizerBandSetGain(0, int16_t(b), (b % 2) ? 6 : -6);
  }
  a.SetTempo(0, 12);
}

void PlayToFirstBuffer(benchmark::State& state) {
  useNullDevice();
  player::Amp3dj a;
  a.InitPlayers(1, nullptr);
  const QString file = toneFile(30);
  // Loaded once, outside the loop, so the figure covers starting a sound that is already loaded.
  a.LoadSound(0, file);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // Both signs must show: the scope counter has left 0 and the position has moved on.
    a.PlaySound(0);
    // The device takes its next block from the ring: wait until the player was heard.
    while (a.player(0)->tap().scopeWrite.load() == 0 || a.GetPosition(0) <= 0) std::this_thread::yield();
    const auto t1 = std::chrono::steady_clock::now();
    // Manual time leaves the stop and the reset below out of the figure.
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    a.StopSound(0);
    // Without this reset the next round would find the counter already above 0, and half of its
    // wait condition would be met before anything played.
    a.player(0)->tap().scopeWrite.store(0);
  }
}
BENCHMARK(PlayToFirstBuffer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void ShapingThroughput(benchmark::State& state) {
  useNullDevice();
  const QString file = toneFile(60);
  for (auto _ : state) {
    player::Player p(44100);
    p.load(file);
    const int hz[7] = {300, 800, 1500, 2500, 5000, 8000, 12000};
    for (int b = 0; b < 7; ++b) { p.createBand(b, hz[b], 12); p.setBandGain(b, (b % 2) ? 6 : -6); }
    p.setTempo(12);
    p.play(0, -1, 1);
    std::vector<float> mix(512 * 2);
    // Starts after loading, band setup and play, so x_realtime counts rendering only, though the
    // benchmark's own time includes them.
    const auto t0 = std::chrono::steady_clock::now();
    while (p.state() == player::Player::State::Playing) p.renderAdd(mix.data(), 512, true);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A tempo of 12 plays 12 percent faster, so 60 seconds of tone become about 53.6 of output.
    // Rendered in half a second, that is about 107 times real time.
    state.counters["x_realtime"] = 60.0 / 1.12 / secs;
  }
}
BENCHMARK(ShapingThroughput)->Unit(benchmark::kMillisecond)->Iterations(1);

void RealTimePlayUnderruns(benchmark::State& state) {
  useNullDevice();
  // An unset, unreadable, zero or negative value falls back to 20.
  const double seconds = qEnvironmentVariableIntValue("BENCH_PLAYER_SECONDS") > 0
                             ? qEnvironmentVariableIntValue("BENCH_PLAYER_SECONDS") : 20;
  const QString file = toneFile(seconds + 5);
  for (auto _ : state) {
    std::atomic<bool> busy{true};
    // The volatile variable keeps the compiler from dropping the loop. The thread starts before
    // the player is set up and runs until after it stops, so the whole play is under load.
    std::thread hog([&] { volatile double x = 0; while (busy) x = x + std::sin(x); });
    player::Amp3dj a;
    a.InitPlayers(1, nullptr);
    shape(a);
    a.LoadSound(0, file);
    a.PlaySound(0);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    state.counters["underruns"] = double(a.player(0)->underruns());
    state.counters["seconds"] = seconds;
    a.StopSound(0);
    // Must come before join, which would otherwise wait forever on the spinning loop.
    busy = false;
    hog.join();
  }
}
BENCHMARK(RealTimePlayUnderruns)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
