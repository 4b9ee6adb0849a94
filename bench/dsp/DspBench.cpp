// One hour of stereo 44.1 kHz through each effect, in blocks of 64k frames (as the editor
// streams a document), with state carried from block to block.
#include "components/dsp/Biquad.h"
#include "components/dsp/ChannelMix.h"
#include "components/dsp/Dynamics.h"
#include "components/dsp/Echo.h"
#include "components/dsp/Equalizer.h"
#include "components/dsp/Gain.h"
#include "components/dsp/Modulation.h"
#include "components/dsp/Noise.h"
#include "components/dsp/Reverb.h"
#include "components/dsp/TimeStretch.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Each effect benchmark builds a processor, calls prepare and then process, and pushes
// totalFrames() frames through it, block by block, from one cached ten-second sound that is read
// in a loop. The stretch benchmarks read the same sound but pair put with receive, since the
// output need not be as long as the input. The BENCHMARK_CAPTURE lines, most of them made by HOUR,
// fix each case at one iteration of real time, so a figure is the time of one whole pass.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int64_t kBlock = 65536;

// DSP_BENCH_SECONDS shortens the run for a quick look; the figures are for 3600.
int64_t totalFrames() {
  const char* s = std::getenv("DSP_BENCH_SECONDS");
  // A value that atof cannot parse gives 0, and the loops then process nothing. With
  // DSP_BENCH_SECONDS=10 this is 441000 frames.
  return int64_t(s ? std::atof(s) : 3600.0) * kRate;
}

// Ten seconds of a music-like test sound (noise and two tones), reused block after block.
const std::vector<float>& source() {
  // Built on the first call and kept. Callers fetch it before their timed loop, so making the
  // sound is not measured.
  static std::vector<float> s = [] {
    std::vector<float> v(size_t(10 * kRate * kChannels), 0.f);
    dsp::AddNoise n(-20, dsp::NoiseKind::Gaussian);
    n.prepare(kRate, kChannels);
    n.process(v.data(), 10 * kRate);
    for (int64_t i = 0; i < 10 * kRate; ++i) {
      float t = float(i) / kRate;
      // The tones are added to what the noise left in the buffer: 220 Hz left, 330 Hz right. Ten
      // seconds hold 2200 and 3300 full cycles, so the tones join up, apart from rounding, when
      // the reader wraps to the start.
      v[size_t(2 * i)] += 0.3f * std::sin(2 * 3.14159265f * 220 * t);
      v[size_t(2 * i + 1)] += 0.3f * std::sin(2 * 3.14159265f * 330 * t);
    }
    return v;
  }();
  return s;
}

void runHour(benchmark::State& state, const std::function<std::unique_ptr<dsp::Processor>()>& make) {
  const auto& src = source();
  const int64_t srcFrames = int64_t(src.size()) / kChannels;
  std::vector<float> block(size_t(kBlock * kChannels));
  for (auto _ : state) {
    // A new processor for each iteration starts without the state of the last run, while all
    // blocks within a run share it. Construction and prepare are inside the measured time.
    auto p = make();
    p->prepare(kRate, kChannels);
    int64_t done = 0, at = 0;
    while (done < totalFrames()) {
      // The block also stops at the end of the source, so the copy never reads past it. With
      // 441000 source frames, six full blocks reach 393216, the seventh has 47784, and `at`
      // returns to 0.
      int64_t n = std::min({kBlock, totalFrames() - done, srcFrames - at});
      // process gets a writable buffer, so it is refilled each time and the shared source stays
      // unchanged. The copy counts in the figure.
      std::copy_n(src.data() + at * kChannels, n * kChannels, block.data());
      p->process(block.data(), n);
      benchmark::DoNotOptimize(block.data());
      done += n;
      at = (at + n) % srcFrames;
    }
  }
}

// The pass and notch filters leave gain at 0; the shelves and the peak give their own.
dsp::FilterShape shape(dsp::FilterKind k, double hz, double q, double gain = 0) {
  return dsp::FilterShape{k, hz, q, gain, 1, 1};
}

void stretchHour(benchmark::State& state, double tempo, double pitch, double rate) {
  const auto& src = source();
  const int64_t srcFrames = int64_t(src.size()) / kChannels;
  // Room for four input blocks, the same limit that is passed to receive. Longer output is still
  // collected, because receive is called until it returns 0.
  std::vector<float> out(size_t(kBlock * kChannels * 4));
  for (auto _ : state) {
    dsp::TimeStretch ts;
    ts.prepare(kRate, kChannels);
    ts.setTempo(tempo);
    ts.setPitch(pitch);
    ts.setRate(rate);
    int64_t done = 0, at = 0, made = 0;
    while (done < totalFrames()) {
      int64_t n = std::min({kBlock, totalFrames() - done, srcFrames - at});
      ts.put(src.data() + at * kChannels, n);
      while (int64_t got = ts.receive(out.data(), kBlock * 4)) made += got;
      done += n;
      at = (at + n) % srcFrames;
    }
    // Ends the input after the last put; the loop below then drains what is still to come, so the
    // tail is part of the work measured.
    ts.finish();
    while (int64_t got = ts.receive(out.data(), kBlock * 4)) made += got;
    benchmark::DoNotOptimize(made);
  }
}

// The lambda holds the expression unevaluated until runHour calls it, so each run gets its own
// object, owned by the unique_ptr. The expression can use only globals and functions, as nothing
// is captured.
#define HOUR(name, expr) \
  BENCHMARK_CAPTURE(runHour, name, [] { return std::unique_ptr<dsp::Processor>(expr); }) \
      ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime()

HOUR(amplify, new dsp::Amplify(145));
// Takes the same frame count as the loop in runHour, so it follows DSP_BENCH_SECONDS too.
HOUR(fade, new dsp::Fade(0, 100, totalFrames()));
HOUR(noise, new dsp::AddNoise(-50, dsp::NoiseKind::Gaussian));
HOUR(mix_channels, new dsp::ChannelMix(30, 40, 30, 40));
HOUR(lowpass, new dsp::Biquad(shape(dsp::FilterKind::LowPass, 1000, 0.7071)));
HOUR(highpass, new dsp::Biquad(shape(dsp::FilterKind::HighPass, 1000, 0.7071)));
HOUR(bandpass, new dsp::Biquad(shape(dsp::FilterKind::BandPass, 2000, 2.83)));
HOUR(notch, new dsp::Biquad(shape(dsp::FilterKind::Notch, 1000, 0.7071)));
HOUR(lowshelf, new dsp::Biquad(shape(dsp::FilterKind::LowShelf, 500, 0.7071, -10)));
HOUR(highshelf, new dsp::Biquad(shape(dsp::FilterKind::HighShelf, 4000, 0.7071, -10)));
HOUR(peak, new dsp::Biquad(shape(dsp::FilterKind::Peak, 1000, 0.7071, 20)));
// Returns an owning raw pointer, which HOUR wraps at once. Even bands get -6 and odd ones +6, so
// neighbours always pull in opposite directions.
dsp::Equalizer* twelveBands() {
  auto eq = new dsp::Equalizer;
  const double f[] = {31, 62, 125, 250, 500, 1000, 2000, 4000, 6000, 9000, 12000, 16000};
  for (int i = 0; i < 12; ++i) eq->createBand(i, f[i], 12, (i % 2 ? 6 : -6));
  return eq;
}
HOUR(equalizer12, twelveBands());
HOUR(echo, new dsp::Echo(dsp::Echo::fromDelayDialog(300, 50, 50)));
HOUR(reverb, new dsp::Reverb(dsp::reverbSettings(7, 40, 50, 75, 8000, 10)));
HOUR(chorus, new dsp::ModulatedDelay(dsp::chorusSettings(50, 30, 2, 40, 100, 0)));
HOUR(flanger, new dsp::ModulatedDelay(dsp::flangerSettings(50, 30, 10, 50, 5, 0)));
HOUR(vibrato, new dsp::ModulatedDelay(dsp::vibratoSettings(40, 3, 0)));
HOUR(compressor, new dsp::Dynamics(dsp::Dynamics::Mode::Compress, -20, 50, 20));
HOUR(expander, new dsp::Dynamics(dsp::Dynamics::Mode::Expand, -50, 50, 20));

// Each of the three cases moves one control away from 1.0, which keeps their costs apart.
BENCHMARK_CAPTURE(stretchHour, tempo_120, 1.2, 1.0, 1.0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(stretchHour, pitch_140, 1.0, 1.4, 1.0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(stretchHour, rate_120, 1.0, 1.0, 1.2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
