// A large playlist loaded in the playlist builder's window, against one thread that reads the
// same files' title and length with TagLib (BENCH_PLAYLIST_ENTRIES local MP3 files, default
// 10000). Reports both times, their ratio and the window's longest stall while the rows fill in
// (the largest gap between ticks of a 1 ms timer), with when every row was shown and the
// window thread's processor time during the load. BENCH_PROBE_ONE_THREAD=1 adds the time of one
// thread probing every file as the control does, of reading the length from the header alone,
// and of the decoder's opening alone.
#include "players/ulbrane/Form1.h"

#include "platform/ui/DialogScript.h"
#include "components/audio/Decoder.h"
#include "components/player/HeaderLength.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <time.h>

namespace {

QTemporaryDir& dir() {
  static QTemporaryDir d;
  return d;
}

// Processor time of the calling thread.
double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

int entries() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("BENCH_PLAYLIST_ENTRIES", &ok);
  return ok && n > 0 ? n : 10000;
}

// N copies of one tagged three-second MP3, each under its own name, and an M3U naming them.
QString makeList(QStringList* files) {
  const QString one = dir().filePath("one.mp3");
  if (QProcess::execute("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=3",
                                   "-b:a", "128k", "-metadata", "title=Bench Tone", one}) != 0)
    return {};
  QFile src(one);
  src.open(QIODevice::ReadOnly);
  const QByteArray bytes = src.readAll();
  QByteArray m3u;
  for (int i = 0; i < entries(); ++i) {
    const QString path = dir().filePath(QStringLiteral("song%1.mp3").arg(i, 5, 10, QChar('0')));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    *files << path;
    m3u += path.toUtf8() + '\n';
  }
  const QString list = dir().filePath("big.m3u");
  QFile l(list);
  l.open(QIODevice::WriteOnly);
  l.write(m3u);
  return list;
}

void LoadLargeList(benchmark::State& state) {
  qputenv("SUITE_SETTINGS_DIR", dir().filePath("settings").toLocal8Bit());
  qputenv("SUITE_AUDIO_OUTPUT", "Null");
  QStringList files;
  const QString list = makeList(&files);
  if (list.isEmpty()) {
    state.SkipWithError("ffmpeg could not make the MP3");
    return;
  }
  for (auto _ : state) {
    // One thread, TagLib only: title and length of every file (the page cache is warm from the
    // copies above for both runs).
    QElapsedTimer t;
    t.start();
    int64_t lengths = 0;
    for (const QString& path : files) {
      TagLib::FileRef f(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Average);
      if (!f.isNull() && f.tag()) lengths += f.audioProperties() ? f.audioProperties()->lengthInMilliseconds() : 0;
      benchmark::DoNotOptimize(f.isNull() ? TagLib::String() : f.tag()->title());
    }
    const double taglib = double(t.nsecsElapsed()) / 1e9;
    if (qEnvironmentVariableIsSet("BENCH_PROBE_ONE_THREAD")) {
      t.restart();
      for (const QString& path : files) benchmark::DoNotOptimize(player::probePlaylistItem(path));
      state.counters["probe_one_thread_s"] = double(t.nsecsElapsed()) / 1e9;
      t.restart();
      for (const QString& path : files) benchmark::DoNotOptimize(player::headerLength(path));
      state.counters["header_length_one_thread_s"] = double(t.nsecsElapsed()) / 1e9;
      t.restart();
      for (const QString& path : files) benchmark::DoNotOptimize(audio::Decoder::open(path));
      state.counters["decoder_open_one_thread_s"] = double(t.nsecsElapsed()) / 1e9;
    }

    ulbrane::Form1Form form;
    form.Show();
    auto& script = platform::ui::DialogScript::instance();
    script.activate();
    script.answerOpen({list});
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      longest = std::max(longest, sinceTick.elapsed());
      sinceTick.restart();
    });
    player::Amp3dj& amp = form.Amp3dj1();
    auto filled = [&] {
      const int n = form.ListView1.ItemCount();
      return n == files.size() && amp.PlayListGetWaitingCount(0) == 0 &&
             form.ListView1.Item(n).SubItems(2) == QLatin1String("Bench Tone");
    };
    QApplication::processEvents();
    t.restart();
    sinceTick.start();
    ticker.start();
    // The button is clicked from the event loop, so that its own run counts as a stall.
    QTimer::singleShot(0, [&] { form.CommandLoad1.Click(); });
    const double windowCpu0 = threadCpuSeconds();
    double rowsShown = 0;
    while (!filled()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (!rowsShown && form.ListView1.ItemCount() == files.size()) rowsShown = double(t.nsecsElapsed()) / 1e9;
    }
    const double load = double(t.nsecsElapsed()) / 1e9;
    state.counters["rows_shown_s"] = rowsShown;
    state.counters["window_cpu_s"] = threadCpuSeconds() - windowCpu0;
    ticker.stop();
    script.deactivate();
    state.counters["taglib_one_thread_s"] = taglib;
    state.counters["load_until_filled_s"] = load;
    state.counters["ratio"] = load / taglib;
    state.counters["longest_stall_ms"] = double(longest);
    state.counters["entries"] = double(files.size());
    benchmark::DoNotOptimize(lengths);
  }
}
BENCHMARK(LoadLargeList)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
