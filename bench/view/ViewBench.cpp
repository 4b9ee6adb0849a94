// Editor view figures on a one-hour 44.1 kHz stereo document (BENCH_VIEW_MINUTES overrides):
//  - FullZoomCold: a redraw whose summaries are not cached (the width changes every time);
//  - FullZoomWarm: a redraw with the summaries cached (a cursor move);
//  - FullZoomAfterEdit: the first redraw after the document changed (undo and redo in turn);
//  - SpectralFullZoom: the spectral view, uncached;
//  - DeepZoom: a 2000-frame view, drawn from the samples.
// Counters: frames read as samples per redraw, and the process's peak resident memory.
#include "components/editor/view/WaveformView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sys/resource.h>

namespace {

constexpr int kRate = 44100;

// The document, written once: a 440 Hz tone left and a 3 kHz tone right.
audio::SampleStore& document() {
  static QTemporaryDir dir;
  static audio::SampleStore store(kRate, 2, dir.path());
  static bool made = false;
  if (!made) {
    made = true;
    const int64_t minutes = qEnvironmentVariableIntValue("BENCH_VIEW_MINUTES") > 0
                                ? qEnvironmentVariableIntValue("BENCH_VIEW_MINUTES")
                                : 60;
    const int64_t total = minutes * 60 * kRate;
    int64_t made_frames = 0;
    store.replace(0, 0, [&](float* out, int64_t max) -> int64_t {
      const int64_t n = std::min(max, total - made_frames);
      for (int64_t i = 0; i < n; ++i) {
        const double t = double(made_frames + i) / kRate;
        out[2 * i] = float(0.5 * std::sin(2 * M_PI * 440 * t));
        out[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * 3000 * t));
      }
      made_frames += n;
      return n;
    });
  }
  return store;
}

double peakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

void report(benchmark::State& state, const WaveformView& view, int64_t readBefore) {
  state.counters["framesRead/redraw"] =
      benchmark::Counter(double(view.framesReadForDrawing() - readBefore) / double(state.iterations()));
  state.counters["peakRssMB"] = peakRssMb();
  state.counters["docFrames"] = double(document().frames());
}

void FullZoomCold(benchmark::State& state) {
  WaveformView view;
  view.setDocument(&document());
  const int64_t before = view.framesReadForDrawing();
  int w = 1200;
  for (auto _ : state) {
    view.resize(w, 400);
    w = w == 1200 ? 1201 : 1200;
    benchmark::DoNotOptimize(view.viewImage());
  }
  report(state, view, before);
}
BENCHMARK(FullZoomCold)->Unit(benchmark::kMillisecond);

void FullZoomWarm(benchmark::State& state) {
  WaveformView view;
  view.setDocument(&document());
  view.resize(1200, 400);
  view.viewImage();
  const int64_t before = view.framesReadForDrawing();
  int64_t cursor = 0;
  for (auto _ : state) {
    view.setSelection({cursor, cursor, cursor, false});
    cursor += kRate;
    benchmark::DoNotOptimize(view.viewImage());
  }
  report(state, view, before);
}
BENCHMARK(FullZoomWarm)->Unit(benchmark::kMillisecond);

void FullZoomAfterEdit(benchmark::State& state) {
  audio::SampleStore& doc = document();
  doc.process(0, 1000, audio::kAllChannels, [](const audio::Chunk& c) {
    for (int64_t i = 0; i < c.frames * 2; ++i) c.samples[i] *= 0.5f;
    return true;
  });
  WaveformView view;
  view.setDocument(&doc);
  view.resize(1200, 400);
  view.viewImage();
  const int64_t before = view.framesReadForDrawing();
  bool undone = false;
  for (auto _ : state) {
    undone = undone ? !doc.redo() : doc.undo();
    benchmark::DoNotOptimize(view.viewImage());
  }
  if (undone) doc.redo();
  report(state, view, before);
}
BENCHMARK(FullZoomAfterEdit)->Unit(benchmark::kMillisecond);

void SpectralFullZoom(benchmark::State& state) {
  WaveformView view;
  view.setDocument(&document());
  view.setViewMode(1);
  const int64_t before = view.framesReadForDrawing();
  int w = 1200;
  for (auto _ : state) {
    view.resize(w, 400);
    w = w == 1200 ? 1201 : 1200;
    benchmark::DoNotOptimize(view.viewImage());
  }
  report(state, view, before);
}
BENCHMARK(SpectralFullZoom)->Unit(benchmark::kMillisecond);

void DeepZoom(benchmark::State& state) {
  WaveformView view;
  view.setDocument(&document());
  view.resize(1200, 400);
  const int64_t before = view.framesReadForDrawing();
  int64_t at = 0;
  for (auto _ : state) {
    view.showRange(at, at + 2000);  // a new stretch each time: nothing cached
    at += 1000003;
    if (at + 2000 > document().frames()) at = 0;
    benchmark::DoNotOptimize(view.viewImage());
  }
  report(state, view, before);
}
BENCHMARK(DeepZoom)->Unit(benchmark::kMillisecond);

}  // namespace
