// Analyser and playback figures on a 1-minute and a 1-hour 44.1 kHz stereo sound:
//  - DrawStrip: DrawToDC of a 221 x 25 strip over 10000 positions around the middle (the batch
//    window draws one every 50 ms);
//  - Analyze: the overview at resolution 100, synchronous (also on 10 minutes: the same 16384
//    columns as an hour, each spanning 6 summaries instead of 38);
//  - PlayFirstBuffer: PlaySound until the device has taken its first block (null device).
#include "components/audio/device/OutputDevice.h"
#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/analyzer/WaveAnalyzer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <thread>

namespace {

constexpr int kRate = 44100;

// One control per length, loaded once from a raw 16-bit file.
ActiveSoundEditor& editorOf(int minutes) {
  static QTemporaryDir dir;
  static std::map<int, std::unique_ptr<ActiveSoundEditor>> editors;
  auto& ed = editors[minutes];
  if (!ed) {
    const QString path = dir.filePath(QStringLiteral("%1.raw").arg(minutes));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    std::vector<int16_t> second(size_t(kRate) * 2);
    for (int i = 0; i < kRate; ++i) {
      second[size_t(2 * i)] = int16_t(16000 * std::sin(2 * M_PI * 440 * i / kRate));
      second[size_t(2 * i + 1)] = int16_t(9000 * std::sin(2 * M_PI * 3000 * i / kRate));
    }
    for (int s = 0; s < minutes * 60; ++s) f.write(reinterpret_cast<const char*>(second.data()), qint64(second.size() * 2));
    f.close();
    ed = std::make_unique<ActiveSoundEditor>();
    ed->SetSynchronousMode(1);
    ed->LoadRawFile(path, audio::RawPcm16, 0, kRate, 2);
    QFile::remove(path);
  }
  return *ed;
}

void DrawStrip(benchmark::State& state) {
  ActiveSoundEditor& ed = editorOf(int(state.range(0)));
  QImage img(221, 25, QImage::Format_RGB32);
  QPainter p(&img);
  const int32_t mid = ed.SoundLength() / 2;
  for (auto _ : state) {
    int32_t b = mid - 5000, e = mid + 5000;
    ed.WaveAnalyzer().DrawToDC(&p, 0, 0, 221, 25, 3, 1, 1, b, e);
  }
  state.counters["frames"] = double(ed.SoundLength());
}

void Analyze(benchmark::State& state) {
  ActiveSoundEditor& ed = editorOf(int(state.range(0)));
  for (auto _ : state) ed.WaveAnalyzer().Analyze();
  state.counters["frames"] = double(ed.SoundLength());
}

void PlayFirstBuffer(benchmark::State& state) {
  qputenv("SUITE_AUDIO_OUTPUT", "Null");
  ActiveSoundEditor& ed = editorOf(int(state.range(0)));
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    ed.PlayRange(ed.SoundLength() / 3, -1);
    const int64_t before = ed.playbackDevice()->framesRendered();
    while (ed.playbackDevice()->framesRendered() == before || ed.PlaybackPosition() == ed.SoundLength() / 3)
      std::this_thread::yield();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    ed.StopSound();
  }
}

}  // namespace

BENCHMARK(DrawStrip)->Arg(1)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(Analyze)->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayFirstBuffer)->Arg(1)->Arg(60)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
