#include "components/player/DecodeToWav.h"

#include "components/audio/Decoder.h"
#include "components/audio/WavWriter.h"
#include "components/player/Amp3djErrors.h"
#include "platform/core/AtomicFile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <vector>

namespace player {

namespace {

constexpr int64_t kChunkFrames = 8192;
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;  // what the RIFF sizes can hold

// The scale of 16-bit decoding (x / 32768), so a 16-bit source comes back sample for sample.
int16_t toPcm16(float x) {
  const long v = std::lrint(double(x) * 32768.0);
  return int16_t(std::clamp<long>(v, -32768, 32767));
}

}  // namespace

int decodeToWav(const QString& source, const QString& target, int64_t fromMs, int64_t toMs,
                const std::atomic<bool>& cancel) {
  int error = 0;
  auto decoder = audio::Decoder::open(source, &error);
  if (!decoder) return ErrInvalidFile;
  const audio::StreamInfo info = decoder->info();
  if (info.sampleRate <= 0 || info.channels <= 0 || info.channels > 255) return ErrInvalidSoundFormat;
  const int ch = info.channels;
  const int64_t first = std::max<int64_t>(0, fromMs) * info.sampleRate / 1000;
  const int64_t last = toMs < 0 ? INT64_MAX : toMs * info.sampleRate / 1000;
  if (first > 0 && !decoder->seek(first)) return ErrInvalidFile;
  if (first == 0 && toMs < 0) decoder->decodeOnThreads();

  // A noted temporary renamed over the target: a kill leaves nothing the next start misses, on
  // every file system (Qt's save file falls back to a name of its own where it cannot make an
  // unnamed one).
  return platform::writeAtomically(
      target,
      [&](const QString& temporary) {
        QFile out(temporary);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return int(ErrCannotCreateFile);
        if (out.write(audio::wavHeader(info.sampleRate, ch, 16, 0)) != 44) return int(ErrCannotCreateFile);
        std::vector<float> buf(size_t(kChunkFrames) * ch);
        std::vector<int16_t> pcm(buf.size());
        uint64_t dataBytes = 0;
        for (int64_t pos = first; pos < last;) {
          if (cancel.load()) return int(ErrUnknown);  // the temporary goes
          const int64_t n = decoder->read(buf.data(), std::min(kChunkFrames, last - pos));
          if (n < 0) return int(ErrInvalidFile);
          if (n == 0) break;
          for (int64_t i = 0; i < n * ch; ++i) pcm[size_t(i)] = qToLittleEndian(toPcm16(buf[size_t(i)]));
          const qint64 bytes = qint64(n) * ch * 2;
          if (dataBytes + uint64_t(bytes) > kMaxDataBytes) return int(ErrCannotCreateFile);
          if (out.write(reinterpret_cast<const char*>(pcm.data()), bytes) != bytes) return int(ErrCannotCreateFile);
          dataBytes += uint64_t(bytes);
          pos += n;
        }
        if (!out.seek(0) || out.write(audio::wavHeader(info.sampleRate, ch, 16, uint32_t(dataBytes))) != 44 ||
            !out.flush())
          return int(ErrCannotCreateFile);
        return cancel.load() ? int(ErrUnknown) : int(Ok);
      },
      ErrCannotCreateFile);
}

}  // namespace player
