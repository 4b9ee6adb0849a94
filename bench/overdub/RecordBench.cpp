// A long recording into the editor control, as a deck records: Record(2) on an empty 44100 Hz stereo
// sound from a capture source for a given time, then Stop. The source carries a 16-bit ramp (the
// same value in both channels, +1 a frame); the take is read back and every step that is not +1
// counts as a break (a dropped or repeated block shows as one). Figures: frames, breaks, CPU
// seconds while recording, the time Stop takes to put the take in, peak memory.
//
//   bench_overdub_record ramp <seconds>                 s16le stereo ramp to standard output
//   bench_overdub_record record <seconds> <work folder> [source]
//   bench_overdub_record check <file.wav>               the ramp check of a WAV file (parecord's)
#include "bench/PeakRss.h"
#include "components/audio/Decoder.h"
#include "components/editor/AudioEditor2.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int ramp(double seconds) {
  const int64_t frames = int64_t(seconds * 44100);
  std::vector<int16_t> block(2 * 4096);
  uint16_t v = 0;
  for (int64_t done = 0; done < frames;) {
    const int64_t n = std::min<int64_t>(4096, frames - done);
    for (int64_t i = 0; i < n; ++i, ++v) block[size_t(2 * i)] = block[size_t(2 * i + 1)] = int16_t(v);
    if (std::fwrite(block.data(), 4, size_t(n), stdout) != size_t(n)) return 1;
    done += n;
  }
  return 0;
}

// Steps of the ramp that are not +1 (after the first ramp value), over interleaved stereo floats.
struct RampCheck {
  int64_t frames = 0, breaks = 0, channelMismatch = 0;
  bool started = false;
  int prev = 0;
  void feed(const float* s, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      const int l = int(std::lround(s[2 * i] * 32768.0f)), r = int(std::lround(s[2 * i + 1] * 32768.0f));
      if (l != r) ++channelMismatch;
      ++frames;
      if (!started) {
        started = l != 0;
        prev = l;
        continue;
      }
      if (((l - prev) & 0xFFFF) != 1) ++breaks;
      prev = l;
    }
  }
};

int record(double seconds, const QString& work, const QString& source) {
  AudioEditor2 ed;
  ed.setTempDirectory(work);
  ed.New(44100, 2);
  ed.Recorder().setDevice(source);
  const double cpu0 = cpuSeconds();
  const auto t0 = Clock::now();
  const int rc = ed.Record(2);
  if (rc != 0) {
    std::fprintf(stderr, "record failed: %d\n", rc);
    return 1;
  }
  QTimer::singleShot(int(seconds * 1000), qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  const double recordCpu = cpuSeconds() - cpu0;
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const auto s0 = Clock::now();
  ed.Stop();
  const double stopMs = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();

  const audio::SampleStore& doc = ed.document();
  RampCheck check;
  std::vector<float> buf(2 * 65536);
  for (int64_t at = 0; at < doc.frames();) {
    const int64_t got = doc.read(at, 65536, buf.data());
    if (got <= 0) break;
    check.feed(buf.data(), got);
    at += got;
  }
  std::printf("wall_s %.1f\nframes %lld\nexpected_frames %lld\nbreaks %lld\nchannel_mismatch %lld\n", wall,
              (long long)check.frames, (long long)(wall * 44100), (long long)check.breaks,
              (long long)check.channelMismatch);
  std::printf("record_cpu_s %.2f\nstop_ms %.0f\npool_mb %.1f\npeak_rss_mb %.1f\n", recordCpu, stopMs,
              doc.poolBytes() / 1048576.0, peakRssKb() / 1024.0);
  return check.breaks == 0 ? 0 : 1;
}

int checkFile(const QString& path) {
  auto d = audio::Decoder::open(path);
  if (!d) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
    return 1;
  }
  RampCheck check;
  std::vector<float> buf(2 * 65536);
  for (int64_t got; (got = d->read(buf.data(), 65536)) > 0;) check.feed(buf.data(), got);
  std::printf("frames %lld\nbreaks %lld\nchannel_mismatch %lld\n", (long long)check.frames, (long long)check.breaks,
              (long long)check.channelMismatch);
  return check.breaks == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The editor control keeps a view widget: a widget application, on no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (mode == "ramp" && argc > 2) return ramp(std::atof(argv[2]));
  if (mode == "record" && argc > 3)
    return record(std::atof(argv[2]), QString::fromLocal8Bit(argv[3]), argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString());
  if (mode == "check" && argc > 2) return checkFile(QString::fromLocal8Bit(argv[2]));
  std::fprintf(stderr, "usage: %s ramp <s> | record <s> <work folder> [source] | check <file.wav>\n", argv[0]);
  return 2;
}
