// Times the sound editor's effects on one file: load, then one effect over the whole sound
// (the time includes reading and writing the held sound's blocks). Output: "name value" lines.
// usage: bench_soundeditor_effects <input> eq10|fir|dehiss ...
#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/effects/Effects.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The same settings as bench/compare/compare gives sox.
const std::map<std::string, std::function<int(soundeditor::Effects&)>> kEffects = {
    {"eq10",
     [](soundeditor::Effects& fx) {
       int k = 0;
       for (float f : soundeditor::Effects::kPresetCentres) fx.EqBandAdd(f, 12, (k++ % 2) ? 6.f : -6.f);
       return fx.ApplyEqualizer(0, -1);
     }},
    // Kaiser low pass at 1 kHz, 1000 taps' worth of impulse (about 23 ms at 44.1 kHz).
    {"fir", [](soundeditor::Effects& fx) { return fx.ApplyFilter(0, -1, 6, 0, 1000, 0, 100, 22.7f); }},
    {"dehiss",
     [](soundeditor::Effects& fx) {
       if (int rc = fx.NoiseProfileFromRange(0, 800)) return rc;
       return fx.ApplyDeHiss(0, -1, 4, 2048, -40, 370, 0.2f);
     }},
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <input> eq10|fir|dehiss ...\n", argv[0]);
    return 2;
  }
  ActiveSoundEditor ed;
  ed.SetSynchronousMode(1);
  auto start = Clock::now();
  if (int rc = ed.LoadSound(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "load failed: %d\n", rc);
    return 1;
  }
  std::printf("load_ms %.0f\n", msSince(start));
  for (int i = 2; i < argc; ++i) {
    auto it = kEffects.find(argv[i]);
    if (it == kEffects.end()) {
      std::fprintf(stderr, "unknown effect %s\n", argv[i]);
      return 2;
    }
    start = Clock::now();
    const int rc = it->second(ed.Effects());
    std::printf("%s_ms %.0f\n", argv[i], msSince(start));
    if (rc != 0) std::fprintf(stderr, "%s failed: %d\n", argv[i], rc);
    ed.Undo();
  }
  return 0;
}
