#include "components/audio/Decoder.h"
#include "components/player/HeaderLength.h"
#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"

#include <vector>

namespace readerfuzz {

namespace {

// Reads a bounded number of frames, checking what the decoder promises about each read.
void drain(audio::Decoder& d, int64_t limit) {
  const int ch = d.info().channels;
  std::vector<float> buf(size_t(4096) * ch);
  for (int64_t total = 0; total < limit;) {
    const int64_t n = d.read(buf.data(), 4096);
    check(n <= 4096);
    if (n <= 0) break;
    total += n;
  }
}

}  // namespace

int Decoder(const uint8_t* data, size_t size) {
  const QString path = putScratch(QStringLiteral("input"), data, size);
  int err = 1;
  // A length a list reads from the header alone is exactly the decoder's.
  const std::optional<player::HeaderLength> header = player::headerLength(path);
  if (auto d = audio::Decoder::open(path, &err)) {
    check(err == audio::Ok);
    const audio::StreamInfo& info = d->info();
    check(info.channels >= 1 && info.channels <= 64 && info.sampleRate >= 1 && info.sampleRate <= 1'000'000);
    if (header) {
      int64_t frames = info.frames;
      if (info.container == QLatin1String("mp3")) {
        const int64_t held = player::truncatedMp3Frames(path);
        if (held >= 0) frames = held;
      }
      // In the list's unit: a file whose rate changes further on than the header probe reads
      // may count other frames at another rate for the same time.
      check(header->frames * 1000 / header->sampleRate == frames * 1000 / info.sampleRate);
    }
    drain(*d, 1 << 20);
    if (d->seek(0)) drain(*d, 4096);
  } else {
    // A header that reads well over audio of which nothing decodes keeps its length: telling
    // that would cost the decode the header spares.
    check(err < 0);
  }
  // The headerless road reads anything as VOX ADPCM.
  if (auto v = audio::Decoder::openVox(path, 8000, &err)) drain(*v, 1 << 18);
  return 0;
}

}  // namespace readerfuzz
