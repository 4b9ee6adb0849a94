// The recorders' processor time as a user runs them: the window shown, a take of a given length
// from the sound server's default input (Wembrick: the sink `suite_null`), or the window at rest.
// Sorvanne records MP3 whatever its format option says; Wembrick also records 16-bit WAV.
// Output: "cpu_s <seconds of processor, every thread> wall_s <seconds>".
//
//   bench_recorder_cpu haldrune-wav|haldrune-mp3|sorvanne|wembrick|wembrick-wav <seconds> <folder>
//   bench_recorder_cpu idle haldrune|sorvanne|wembrick <seconds>
#include "recorders/haldrune/frmMain.h"
#include "recorders/sorvanne/Form1.h"
#include "recorders/wembrick/Form1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void runFor(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs `seconds` of the event loop and prints the processor time it took.
void measure(double seconds) {
  const double cpu0 = cpuSeconds();
  QElapsedTimer wall;
  wall.start();
  runFor(seconds);
  std::printf("cpu_s %.3f wall_s %.3f\n", cpuSeconds() - cpu0, double(wall.elapsed()) / 1000.0);
  std::fflush(stdout);
}

int recordHaldrune(bool mp3, double seconds, const QString& folder) {
  haldrune::frmMainForm& f = haldrune::frmMain.get();
  f.endProgram = [] {};
  f.Show();
  f.Text2.setText(folder);
  if (mp3) {
    f.Option14.setValue(true);
    f.Option14_Click();
  }
  runFor(1.0);  // start-up settles
  f.BtnEnh17.Click();
  if (!f.AudioFile().IsOpen()) return std::fprintf(stderr, "no recording\n"), 1;
  measure(seconds);
  f.Button9.Click();
  return 0;
}

int recordSorvanne(double seconds, const QString& folder) {
  auto w = std::make_unique<sorvanne::Form1>();
  w->Show();
  w->Text1.setText(folder);
  runFor(1.5);  // the start step chooses MP3 after a second
  w->CommandStartNewRecording.Click();
  runFor(0.2);
  if (!w->ActiveSoundRecorder1.Recording()) return std::fprintf(stderr, "no recording\n"), 1;
  measure(seconds);
  w->CommandStopRecording.Click();
  return 0;
}

int recordWembrick(bool wav, double seconds, const QString& folder) {
  auto w = std::make_unique<wembrick::Form1>();
  w->Show();
  w->TextOutputPath.setText(folder + "/");
  if (wav) w->ComboOutputFormats.setListIndex(0);
  for (int i = 0; i < w->ComboLoopbackDevices.ListCount(); ++i)
    if (w->ActiveSoundRecorder1.EndpointSourceName(i) == "suite_null.monitor") w->ComboLoopbackDevices.setListIndex(i);
  runFor(1.5);
  w->CommandStartRecordingLoopback.Click();
  runFor(0.2);
  if (!w->ActiveSoundRecorder1.Recording()) return std::fprintf(stderr, "no recording\n"), 1;
  measure(seconds);
  w->Button6.Click();
  return 0;
}

int idle(const char* program, double seconds) {
  std::unique_ptr<platform::ui::Form> keep;
  if (std::strcmp(program, "haldrune") == 0) {
    haldrune::frmMain.get().endProgram = [] {};
    haldrune::frmMain.get().Show();
  } else if (std::strcmp(program, "sorvanne") == 0) {
    keep = std::make_unique<sorvanne::Form1>();
    keep->Show();
  } else {
    keep = std::make_unique<wembrick::Form1>();
    keep->Show();
  }
  runFor(3.0);  // start-up and its first timers
  measure(seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s haldrune-wav|haldrune-mp3|sorvanne|wembrick|wembrick-wav <seconds> <folder>\n"
                         "       %s idle haldrune|sorvanne|wembrick <seconds>\n", argv[0], argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  if (mode == "idle") return idle(argv[2], std::atof(argv[3]));
  const double seconds = std::atof(argv[2]);
  const QString folder = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
  QDir().mkpath(folder);
  if (mode == "haldrune-wav" || mode == "haldrune-mp3") return recordHaldrune(mode == "haldrune-mp3", seconds, folder);
  if (mode == "sorvanne") return recordSorvanne(seconds, folder);
  if (mode == "wembrick" || mode == "wembrick-wav") return recordWembrick(mode == "wembrick-wav", seconds, folder);
  return 2;
}
