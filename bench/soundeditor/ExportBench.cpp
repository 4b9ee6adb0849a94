// Times the sound editor on one file: load, then export the whole sound as MP3 at 128 kbit/s or
// as 16-bit WAV. Output: one "name value" line per figure.
#include "components/soundeditor/ActiveSoundEditor.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 4 || (std::strcmp(argv[1], "mp3") != 0 && std::strcmp(argv[1], "wav") != 0)) {
    std::fprintf(stderr, "usage: %s mp3|wav <input> <output>\n", argv[0]);
    return 2;
  }
  ActiveSoundEditor ed;
  ed.SetSynchronousMode(1);
  auto start = Clock::now();
  if (int rc = ed.LoadSound(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "load failed: %d\n", rc);
    return 1;
  }
  std::printf("load_ms %.0f\n", msSince(start));
  const bool mp3 = std::strcmp(argv[1], "mp3") == 0;
  ed.EncodeFormats().FormatKind = mp3 ? audio::KindMp3 : audio::KindWav;
  ed.EncodeFormats().MP3.EncodeMode = 1;
  ed.EncodeFormats().MP3.CBRBitrate = 128000;
  ed.EncodeFormats().WAV.EncodeMode = 1;
  start = Clock::now();
  const int rc = ed.ExportToFile(ed.SampleRate(), ed.Channels(), 0, 0, -1, QString::fromLocal8Bit(argv[3]));
  std::printf("export_ms %.0f\n", msSince(start));
  if (rc != 0) std::fprintf(stderr, "export failed: %d\n", rc);
  return rc == 0 ? 0 : 1;
}
