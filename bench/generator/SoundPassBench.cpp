// The generator's sound pass straight into its WAV image, per formula: ten minutes of sound at
// 44100 Hz, 16 bit (GENERATOR_BENCH_SECONDS overrides). bench/compare/compare sets the whole
// render-and-save beside sox's synth.
#include "generator/engine/Generator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

float seconds() {
  const char* s = std::getenv("GENERATOR_BENCH_SECONDS");
  return s ? float(std::atof(s)) : 600.0f;
}

void BM_RenderImage(benchmark::State& s) {
  morquel::GeneratorState st;
  st.FormulaIndex = static_cast<int32_t>(s.range(0));
  st.SampleRate = 44100;
  st.BitsIndex = 1;
  st.RampKind = morquel::RampNone;
  morquel::WavHeader h;
  morquel::InitWavHeader(h, st.SampleRate, st.BitsIndex);
  morquel::UniformRandom rnd;
  for (auto _ : s) {
    QByteArray image = morquel::RenderImage(h, st, 16000, 300, seconds(), rnd);
    benchmark::DoNotOptimize(image.data());
  }
  s.SetItemsProcessed(s.iterations() * int64_t(seconds() * 44100));
}

}  // namespace

BENCHMARK(BM_RenderImage)->DenseRange(1, 19)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
