#pragma once
// Test signals with known numbers, and measurements of what came out.
// Samples are float in [-1, 1], interleaved.
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace suite::test {

struct Sound {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved
  int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
  double seconds() const { return rate ? double(frames()) / rate : 0; }
  std::vector<float> channel(int c) const;
};

// A sine of `amplitude` (linear, 1 = full scale) on every channel.
Sound sine(double hz, double seconds, int rate = 44100, int channels = 1, double amplitude = 0.5);
// Left and right carry different tones (for channel tests).
Sound stereoTones(double leftHz, double rightHz, double seconds, int rate = 44100, double amplitude = 0.5);
Sound silence(double seconds, int rate = 44100, int channels = 1);
// Clicks (single full-scale samples) at `bpm` beats per minute.
Sound clickTrack(double bpm, double seconds, int rate = 44100);
// Joins sounds of the same format end to end.
Sound concat(const std::vector<Sound>& parts);

double rms(const std::vector<float>& s);
double rmsDb(const std::vector<float>& s);  // dBFS of the RMS; -inf for silence
double peak(const std::vector<float>& s);
double toDb(double linear);
// Level of one frequency (Goertzel), as the amplitude of a sine of that frequency.
double toneAmplitude(const std::vector<float>& mono, int rate, double hz);
// The first frame whose first channel is not silent (-1 for none), and how many frames lie from
// there to the last such frame: where a played sound starts in a recorded output, and its length.
int64_t firstSound(const Sound& s);
int64_t soundingFrames(const Sound& s);
// Dominant frequency by zero crossings of a clean tone (good to a fraction of a hertz over 1 s).
double dominantFrequency(const std::vector<float>& mono, int rate);

// 16-bit (or 8/24/32-bit int, or 32-bit float when bits == -32) PCM WAV written byte by byte.
bool writeWav(const QString& path, const Sound& s, int bits = 16);
// Reads a PCM/float WAV (any of the widths above). Empty sound on failure.
Sound readWav(const QString& path);
// Makes a file of any format with ffmpeg from a WAV of `s` (e.g. "mp3", args {"-b:a","128k"}).
// Returns false when ffmpeg is missing or fails.
bool encodeWithFfmpeg(const Sound& s, const QString& outPath, const QStringList& extraArgs = {});
// Decodes any file with ffmpeg into float samples at its own rate and channels.
Sound decodeWithFfmpeg(const QString& path);
// What ffprobe says of the first audio stream and the container: codec_name, sample_rate,
// channels, bit_rate (of the stream), format_name, duration (seconds). Empty when ffprobe is
// missing or fails.
QMap<QString, QString> probeAudio(const QString& path);
// Whether ffmpeg decodes the whole file without reporting a single error.
bool decodesCleanly(const QString& path);
// What sox reads of a file: its length in seconds, one channel (1 or 2) as 16-bit samples, and
// its peak (sox's "Maximum amplitude"). 0, empty or -1 when sox cannot read it.
double soxSeconds(const QString& path);
QByteArray soxChannel(const QString& path, int channel);
double soxPeak(const QString& path);

}  // namespace suite::test
