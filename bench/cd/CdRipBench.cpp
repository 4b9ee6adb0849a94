// Ripping figures: a ten-minute image track (BENCH_CD_SECONDS overrides) ripped to MP3 with the
// Standard preset through the recorder control, and the same PCM encoded by
// `ffmpeg -f s16le -ar 44100 -ac 2 -i track.raw -c:a libmp3lame -q:a 2` (the preset's quality).
#include "components/cd/CdDrives.h"
#include "components/recorder/ActiveSoundRecorderCd.h"
#include "testsupport/CdImage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& dir() {
  static QTemporaryDir d;
  return d;
}

double seconds() {
  return qEnvironmentVariableIsSet("BENCH_CD_SECONDS") ? qEnvironmentVariable("BENCH_CD_SECONDS").toDouble() : 600.0;
}

const suite::test::CdImage& image() {
  static suite::test::CdImage img = [] {
    suite::test::CdImage i;
    i.tracks = {suite::test::cdTrack(seconds(), 0)};  // noise: the encoder's hardest case
    suite::test::writeCdImage(dir().path(), "bench", i);
    qputenv("SUITE_SETTINGS_DIR", dir().filePath("settings").toLocal8Bit());
    qputenv("SUITE_CD_HARDWARE", "0");
    qputenv("SUITE_CD_IMAGES", i.cue.toUtf8());
    cd::CdDrives::instance().rescan();
    return i;
  }();
  return img;
}

void RipToMp3Standard(benchmark::State& state) {
  image();
  recorder::ActiveSoundRecorderCd rec;
  rec.setCdRipFormat(recorder::ActiveSoundRecorderCd::RipMp3);
  rec.setMP3Preset(1);
  for (auto _ : state) {
    QEventLoop loop;
    QObject::connect(&rec, &recorder::ActiveSoundRecorderCd::CdRipDone, &loop, &QEventLoop::quit);
    if (rec.CdRipTrack(0, 1, dir().filePath("rip.mp3")) != 0) state.SkipWithError("rip refused");
    loop.exec();
  }
}
BENCHMARK(RipToMp3Standard)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

void FfmpegLibmp3lame(benchmark::State& state) {
  const auto& img = image();
  const QString raw = dir().filePath("track.raw");
  QFile::copy(img.bin, raw);
  for (auto _ : state) {
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-y", "-f", "s16le", "-ar", "44100", "-ac", "2", "-i", raw, "-c:a", "libmp3lame",
                       "-q:a", "2", dir().filePath("ffmpeg.mp3")});
    p.waitForFinished(-1);
  }
}
BENCHMARK(FfmpegLibmp3lame)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace
