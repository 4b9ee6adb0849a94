// Times the editor document on one file: open (first progress = first block summarised),
// save as WAV, peak memory and pool size. Output: one "name value" line per figure.
#include "components/editor/AudioEditor2.h"

#include <QApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

long peakRssKb() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  // The editor control keeps a view widget: a widget application, on no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <work folder> <input> [output.wav]\n", argv[0]);
    return 2;
  }
  AudioEditor2 ed;
  ed.setTempDirectory(QString::fromLocal8Bit(argv[1]));
  auto start = Clock::now();
  double firstProgress = -1;
  QObject::connect(&ed, &AudioEditor2::Progress, [&](int) {
    if (firstProgress < 0) firstProgress = msSince(start);
  });
  int rc = ed.Open(QString::fromLocal8Bit(argv[2]));
  const double openMs = msSince(start);
  if (rc != 0) {
    std::fprintf(stderr, "open failed: %d\n", rc);
    return 1;
  }
  std::printf("open_ms %.0f\nfirst_progress_ms %.1f\nframes %lld\n", openMs, firstProgress,
              (long long)ed.Position().TotalSamples());
  std::printf("pool_mb %.1f\npcm16_mb %.1f\n", ed.document().poolBytes() / 1048576.0,
              ed.Position().TotalSamples() * ed.FileInfo().Channels() * 2 / 1048576.0);
  if (argc > 3) {
    auto t = Clock::now();
    rc = ed.Save(QString::fromLocal8Bit(argv[3]));
    std::printf("save_ms %.0f\n", msSince(t));
    if (rc != 0) std::fprintf(stderr, "save failed: %d\n", rc);
  }
  std::printf("peak_rss_mb %.1f\n", peakRssKb() / 1024.0);
  return rc == 0 ? 0 : 1;
}
