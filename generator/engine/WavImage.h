#pragma once
// The sound kept as a complete WAV file image in memory: a 44-byte PCM header built byte by byte,
// then the samples. Played from memory and written unchanged when the user saves.
#include "generator/engine/Synth.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace morquel {

struct WavHeader {
  uint32_t ChunkSize = 36;
  uint32_t FormatChunkSize = 16;
  uint16_t AudioFormat = 1;
  uint16_t Channels = 1;
  uint32_t SampleRate = 44100;
  uint32_t ByteRate = 44100;
  uint16_t BlockAlign = 1;
  uint16_t BitsPerSample = 8;
  uint32_t DataSize = 0;

  static constexpr int Size = 44;
  QByteArray bytes() const;
};

// Every field that does not depend on the sound's length.
void InitWavHeader(WavHeader& h, int32_t sampleRate, int16_t bitsIndex);
// The sample-rate setting changed.
void RateChange(WavHeader& h, int32_t sampleRate, int16_t bitsIndex);
// The 8-bit or 16-bit option was chosen.
void WidthChange(WavHeader& h, int16_t bitsIndex, int32_t sampleRate);
// Sizes from the sample count, then header + samples of the header's width.
QByteArray AssembleImage(WavHeader& h, const SoundBuffers& s);
// The sound pass rendered straight into its image (the same bytes as AssembleImage of SoundPass):
// the image is allocated once and the samples are written into it as they are made.
QByteArray RenderImage(WavHeader& h, const GeneratorState& st, float Amplitude, float Frequency, float Duration,
                       UniformRandom& rnd);

// True when the file's length can be read and is not 0.
bool FileNonEmpty(const QString& path);
// Writes the image to a temporary file beside the target and renames it over the target only
// after a complete write; the old file stays as it was on failure.
bool WriteImageFile(const QString& path, const QByteArray& image);

}  // namespace morquel
