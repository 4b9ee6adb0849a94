// Ten minutes of sound at 44100 Hz, 16 bit, for each formula: the sound pass and the WAV image.
#include "generator/engine/Generator.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TenMinutes(benchmark::State& s) {
  morquel::GeneratorState st;
  st.FormulaIndex = static_cast<int32_t>(s.range(0));
  st.SampleRate = 44100;
  st.BitsIndex = 1;
  st.RampKind = morquel::RampNone;
  morquel::WavHeader h;
  morquel::InitWavHeader(h, st.SampleRate, st.BitsIndex);
  morquel::UniformRandom rnd;
  for (auto _ : s) {
    const morquel::SoundBuffers b = morquel::SoundPass(st, 16000, 300, 600.0f, rnd);
    QByteArray image = morquel::AssembleImage(h, b);
    benchmark::DoNotOptimize(image.data());
  }
  s.SetItemsProcessed(s.iterations() * int64_t(600) * 44100);
}

}  // namespace

BENCHMARK(BM_TenMinutes)->DenseRange(1, 19)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
