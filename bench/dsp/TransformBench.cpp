// The editor's Transform on a one-hour stereo document: the effect plus the document store's
// reading and writing of every block. bench/compare/compare times the whole effect on a file.
#include "components/audio/SampleStore.h"
#include "components/editor/Transform.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>

namespace {

// One document of two tones and noise is filled on first use and shared by all the benchmarks
// here. Each one hands TransformActions a callback that supplies the store and its length, times a
// single effect call, and then undoes the edit with the clock paused. That undo is what lets the
// cases run in sequence on the same sound.
constexpr int kRate = 44100;

int64_t totalFrames() {
  const char* s = std::getenv("DSP_BENCH_SECONDS");
  return int64_t(s ? std::atof(s) : 3600.0) * kRate;
}

struct Document {
  QTemporaryDir dir;
  std::unique_ptr<audio::SampleStore> store;
  Document() {
    store = std::make_unique<audio::SampleStore>(kRate, 2, dir.path());
    std::vector<float> block(size_t(audio::SampleStore::kBlockFrames) * 2);
    // The fixed seed repeats the same noise sequence in every run of the program, so figures
    // compare like with like.
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0.f, 0.05f);
    for (int64_t done = 0; done < totalFrames();) {
      int64_t n = std::min<int64_t>(audio::SampleStore::kBlockFrames, totalFrames() - done);
      for (int64_t i = 0; i < n; ++i) {
        float t = float(done + i) / kRate;
        block[size_t(2 * i)] = 0.3f * std::sin(6.2831853f * 220 * t) + noise(rng);
        block[size_t(2 * i + 1)] = 0.3f * std::sin(6.2831853f * 330 * t) + noise(rng);
      }
      // Inserting at `done`, the current end, appends the block. The last one may be shorter than
      // kBlockFrames, and only its n frames are passed.
      store->insert(done, block.data(), n);
      done += n;
    }
  }
};

Document& document() {
  static Document d;
  return d;
}

void onDocument(benchmark::State& state, const std::function<int(editor::TransformActions&)>& effect) {
  // Fetched before the timed loop, so filling the store is not charged to whichever benchmark
  // happens to run first.
  Document& d = document();
  editor::TransformActions actions([&] {
    editor::TransformTarget t;
    t.store = d.store.get();
    t.frames = d.store->frames();
    return t;
  });
  for (auto _ : state) {
    if (effect(actions) != 0) state.SkipWithError("transform failed");
    state.PauseTiming();
    d.store->undo();  // the next run starts from the same sound
    state.ResumeTiming();
  }
}

// The call is pasted after `a.`, so it must be a member of TransformActions returning an int,
// where anything but 0 is reported as an error. Commas inside the call's own parentheses do not
// split the macro's arguments.
#define ON_DOCUMENT(name, call) \
  BENCHMARK_CAPTURE(onDocument, name, [](editor::TransformActions& a) { return a.call; }) \
      ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime()

ON_DOCUMENT(amplify, Amplify(145));
ON_DOCUMENT(normalize, Normalize(100, true));
ON_DOCUMENT(reverse, Reverse());
ON_DOCUMENT(lowpass, LowPassFilter(44.1, 50));
// Gains come first, then frequencies, twelve of each.
ON_DOCUMENT(equalizer12, Equalizer({-6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6},
                                   {31, 62, 125, 250, 500, 1000, 2000, 4000, 6000, 9000, 12000, 16000}));
ON_DOCUMENT(reverb, Reverb(7, 40, 50, 75, 8000, 10));
ON_DOCUMENT(chorus, Chorus(50, 30, 2, 40, 100, 0));
ON_DOCUMENT(compressor, Compressor(-20, 50, 20));
ON_DOCUMENT(tempo_120, ChangeTempo(120));
ON_DOCUMENT(pitch_140, ChangePitch(140));

}  // namespace

BENCHMARK_MAIN();
