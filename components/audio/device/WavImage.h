#pragma once
// Reads a complete WAV file held in memory into float samples.
#include <QByteArray>
#include <vector>

namespace audio {

struct WavImage {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, [-1, 1]
  int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

// False for anything but RIFF/WAVE with PCM 8/16/24/32-bit or 32/64-bit float data (also in a
// WAVE_FORMAT_EXTENSIBLE header). A data chunk longer than the image is cut to what is there.
bool parseWavImage(const QByteArray& image, WavImage& out);

}  // namespace audio
