// Whole-process drivers for bench/compare/compare: each runs one operation a user waits for, the
// way the programs run it, on files given on the command line, and prints "name value" lines
// (times of its phases in ms, peak memory). bench/compare/compare times the whole process.
//
//   open <work folder> <input>                      open into an editor document
//   save <work folder> <input> <out.wav>            open, then save the document as WAV
//   transform <work folder> <input> <out.wav> <effect>   open, the effect on all of it, save
//   generate <formula> <seconds> <out.wav>          the generator's 16-bit sound written as WAV
//   decode <input> <out.wav>                        the player control's decode to a 16-bit WAV
//   noop                                            start and stop
#include "bench/PeakRss.h"
#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "components/player/DecodeToWav.h"
#include "generator/engine/Generator.h"

#include <QApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

QString arg(char** argv, int i) { return QString::fromLocal8Bit(argv[i]); }

// The effects with the settings compare sets beside sox and soundstretch.
using Effect = std::function<int(EditorTransform&)>;
const std::map<std::string, Effect>& effects() {
  static const std::map<std::string, Effect> table = {
      {"amplify", [](EditorTransform& t) { return t.Amplify(145); }},
      {"normalize", [](EditorTransform& t) { return t.Normalize(100, true); }},
      {"fade", [](EditorTransform& t) { return t.Fade(0, 100); }},
      {"invert", [](EditorTransform& t) { return t.Invert(); }},
      {"reverse", [](EditorTransform& t) { return t.Reverse(); }},
      {"lowpass", [](EditorTransform& t) { return t.LowPassFilter(44.1, 50); }},
      {"highpass", [](EditorTransform& t) { return t.HighPassFilter(44.1, 50); }},
      {"bandpass", [](EditorTransform& t) { return t.BandPassFilter(44.1, 50); }},
      {"notch", [](EditorTransform& t) { return t.NotchFilter(44.1, 50); }},
      {"lowshelf", [](EditorTransform& t) { return t.LowShelfFilter(44.1, -10, 100); }},
      {"highshelf", [](EditorTransform& t) { return t.HighShelfFilter(44.1, -10, 100); }},
      {"peak", [](EditorTransform& t) { return t.PeakEQFilter(6, 44.1, 100); }},
      {"equalizer12", [](EditorTransform& t) {
         return t.Equalizer({-6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6},
                            {31, 62, 125, 250, 500, 1000, 2000, 4000, 6000, 9000, 12000, 16000});
       }},
      {"delay", [](EditorTransform& t) { return t.Delay(300, 50, 50); }},
      {"reverb", [](EditorTransform& t) { return t.Reverb(7, 40, 50, 75, 8000, 10); }},
      {"chorus", [](EditorTransform& t) { return t.Chorus(70, 30, 2, 40, 100, 0); }},
      {"flanger", [](EditorTransform& t) { return t.Flanger(20, 50, 50, 50, 50, 0); }},
      {"compressor", [](EditorTransform& t) { return t.Compressor(-20, 50, 20); }},
      {"expander", [](EditorTransform& t) { return t.Expander(-50, 50, 20); }},
      {"mix", [](EditorTransform& t) { return t.MixStereoChannels(50, 50, 50, 50); }},
      {"tempo", [](EditorTransform& t) { return t.ChangeTempo(120); }},
      {"pitch", [](EditorTransform& t) { return t.ChangePitch(140); }},
      {"rate", [](EditorTransform& t) { return t.ChangeRate(120); }},
  };
  return table;
}

int fail(const char* what, int rc) {
  std::fprintf(stderr, "%s failed: %d\n", what, rc);
  return 1;
}

// open / save / transform: the editor control, as the editor program drives it.
int document(int argc, char** argv, const std::string& mode) {
  const Effect* effect = nullptr;
  if (mode == "transform") {
    if (argc < 6 || !effects().count(argv[5])) {
      std::fprintf(stderr, "effects:");
      for (const auto& [name, _] : effects()) std::fprintf(stderr, " %s", name.c_str());
      std::fprintf(stderr, "\n");
      return 2;
    }
    effect = &effects().at(argv[5]);
  }
  AudioEditor2 ed;
  ed.setTempDirectory(arg(argv, 2));
  auto t = Clock::now();
  int rc = ed.Open(arg(argv, 3));
  if (rc != 0) return fail("open", rc);
  std::printf("open_ms %.1f\nframes %lld\npool_mb %.1f\n", msSince(t), (long long)ed.Position().TotalSamples(),
              ed.document().poolBytes() / 1048576.0);
  if (effect) {
    t = Clock::now();
    ed.Position().setSelected(false);
    ed.Position().setStartSelect(0);
    ed.Position().setSelected(true);
    ed.Position().setEndSelect(ed.Position().TotalSamples());
    rc = (*effect)(ed.Transform());
    if (rc != 0) return fail("effect", rc);
    std::printf("effect_ms %.1f\n", msSince(t));
  }
  if (mode != "open") {
    t = Clock::now();
    rc = ed.Save(arg(argv, 4));
    if (rc != 0) return fail("save", rc);
    std::printf("save_ms %.1f\n", msSince(t));
  }
  return 0;
}

// The generator's Play (the sound pass and its WAV image), then its Save.
int generate(char** argv) {
  morquel::Generator g;
  g.state.FormulaIndex = std::atoi(argv[2]);
  g.state.SampleRate = 44100;
  g.state.BitsIndex = 1;
  g.state.RampKind = morquel::RampNone;
  auto t = Clock::now();
  g.RenderWave(1, 1, 16000, 300, float(std::atof(argv[3])), true);
  std::printf("render_ms %.1f\n", msSince(t));
  t = Clock::now();
  if (!morquel::WriteImageFile(arg(argv, 4), g.wavImage())) return fail("write", 0);
  std::printf("write_ms %.1f\n", msSince(t));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  int rc = 2;
  if ((mode == "open" && argc >= 4) || (mode == "save" && argc >= 5) || (mode == "transform" && argc >= 5)) {
    // The editor control keeps a view widget: a widget application, on no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rc = document(argc, argv, mode);
  } else if (mode == "noop") {
    QCoreApplication app(argc, argv);  // start-up alone: loading the libraries every program loads
    rc = 0;
  } else if (mode == "generate" && argc >= 5) {
    QCoreApplication app(argc, argv);
    rc = generate(argv);
  } else if (mode == "decode" && argc >= 4) {
    QCoreApplication app(argc, argv);
    std::atomic<bool> cancel{false};
    const auto t = Clock::now();
    rc = player::decodeToWav(arg(argv, 2), arg(argv, 3), 0, -1, cancel);
    if (rc != 0) return fail("decode", rc);
    std::printf("decode_ms %.1f\n", msSince(t));
  } else {
    std::fprintf(stderr,
                 "usage: %s open <work> <in> | save <work> <in> <out.wav> | transform <work> <in> <out.wav> <effect>\n"
                 "       | generate <formula> <seconds> <out.wav> | decode <in> <out.wav>\n",
                 argv[0]);
    return 2;
  }
  if (rc == 0) std::printf("peak_rss_mb %.1f\n", peakRssKb() / 1024.0);
  return rc;
}
