// Feeds a 16-bit stereo 44.1 kHz WAV through a recording session's encoder in the blocks a
// recording hands over (4096 frames), as the recorder control does. Output: "session_s <n>".
// usage: bench_recorder_session mp3|ogg|wma <in.wav> <out>
#include "components/audio/EncodeFormats.h"
#include "components/recorder/RecorderSession.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s mp3|ogg|wma <in.wav> <out>\n", argv[0]);
    return 2;
  }
  audio::EncodeFormats formats;
  if (std::strcmp(argv[1], "mp3") == 0) {
    formats.FormatKind = audio::KindMp3;
    formats.MP3.EncodeMode = 1;
    formats.MP3.CBRBitrate = 128000;
  } else if (std::strcmp(argv[1], "ogg") == 0) {
    formats.FormatKind = audio::KindOgg;
    formats.OGG.Quality = 4;
  } else {
    formats.FormatKind = audio::KindWma;
    formats.WMA.Bitrate = 128000;
  }
  auto settings = formats.settingsFor(44100, 2);
  if (!settings || audio::resolveEncodeSettings(*settings, 44100, 2) != 0) return 1;
  QFile in(QString::fromLocal8Bit(argv[2]));
  if (!in.open(QIODevice::ReadOnly) || !in.seek(44)) return 1;  // the canonical header of the input
  const auto start = std::chrono::steady_clock::now();
  recorder::RecorderSession session;
  if (session.open(QString::fromLocal8Bit(argv[3]), *settings) != 0) return 1;
  constexpr int kFrames = 4096;
  std::vector<int16_t> pcm(size_t(kFrames) * 2);
  std::vector<float> block(pcm.size());
  for (;;) {
    const qint64 got = in.read(reinterpret_cast<char*>(pcm.data()), qint64(pcm.size() * 2)) / 4;
    if (got <= 0) break;
    for (qint64 i = 0; i < got * 2; ++i) block[size_t(i)] = float(pcm[size_t(i)]) / 32768.0f;
    if (session.write(block.data(), got) != 0) return 1;
  }
  if (session.finish() != 0) return 1;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("session_s %.2f\n", s);
  return 0;
}
