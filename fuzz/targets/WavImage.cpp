/*
 * Parses arbitrary bytes as a WAV image and, when accepted, checks its format and sample count.
 */
#include "components/audio/device/WavImage.h"
#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"

namespace readerfuzz {

int WavImage(const uint8_t* data, size_t size) {
  audio::WavImage image;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (audio::parseWavImage(bytes, image)) {
    check(image.channels >= 1 && image.sampleRate >= 1);
    // Only whole frames pass: with two channels, 6 samples do and 7 abort.
    check(image.samples.size() % size_t(image.channels) == 0);
    check(image.samples.size() <= size);  // at least one byte per sample
  }
  return 0;
}

}  // namespace readerfuzz
