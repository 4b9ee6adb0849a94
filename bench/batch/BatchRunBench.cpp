// A batch run as a user waits for it: Tessomar's own window (offscreen, unpainted) with the files
// in its list, one equaliser band raised, four tag fields filled and MP3 at 128 kbit/s, from OK in
// the export dialog to the closing message; every step of the window's loop and of the engine's
// event handlers runs. Output: "batch_s <seconds>" and "batch_cpu_s <process CPU seconds>".
// usage: bench_batch_run [--threads N] <out folder> <in.wav>...   (--threads 1: one file at a time)
#include "batch/engine/frmExport.h"
#include "batch/tessomar/frmMain.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  int threads = 0;
  if (argc > 2 && std::strcmp(argv[1], "--threads") == 0) {
    threads = std::atoi(argv[2]);
    first = 3;
  }
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: %s [--threads N] <out folder> <in.wav>...\n", argv[0]);
    return 2;
  }
  // A private settings store and scratch folder: the run never touches the user's.
  QTemporaryDir home;
  qputenv("SUITE_SETTINGS_DIR", home.filePath("settings").toLocal8Bit());
  qputenv("SUITE_SCRATCH_DIR", home.filePath("scratch").toLocal8Bit());
  QApplication app(argc, argv);
  auto& f = tessomar::frmMain.get();
  f.Show();
  for (int i = first + 1; i < argc; ++i) f.lstFiles.AddItem(QString::fromLocal8Bit(argv[i]));
  f.txtPath.setText(QString::fromLocal8Bit(argv[first]) + "/");
  f.txtArtist.setText("Artist");
  f.txtAlbum.setText("Album");
  f.txtYear.setText("2024");
  f.txtGerne.setText("Jazz");
  f.Slider1000Hz.setValue(-600);  // +6 dB at 1 kHz, the other bands flat
  if (threads > 0) f.loop.setThreads(threads);
  f.Option1.setValue(true);
  f.Button6.Click();
  // The closing message is answered at once.
  auto& script = platform::ui::DialogScript::instance();
  script.activate();
  script.answerMsgBox(platform::ui::vbOK);
  const double cpu0 = cpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  batch::frmMP3_Export->CommandOK.Click();
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = cpuSeconds() - cpu0;
  const bool completed = !script.shown().empty() && script.last().text == batch::BatchLoop::kCompleted;
  std::printf("batch_s %.2f\nbatch_cpu_s %.2f\n", s, cpu);
  if (!completed) {
    std::fprintf(stderr, "the run did not complete: %s\n",
                 script.shown().empty() ? "no message" : qPrintable(script.last().text));
    return 1;
  }
  return 0;
}
