/*
 * Builds synthetic test sounds, writes and reads them as WAV, and measures level, pitch and the
 * extent of sound, partly by running ffmpeg, ffprobe and sox. Samples travel as interleaved floats
 * in a Sound, with full scale at 1.0. The generators feed writeWav, encodeWithFfmpeg wraps that
 * for other formats, and decodeWithFfmpeg comes back through readWav. Failures show up as empty
 * results, false, 0 or -1 rather than exceptions, so callers must check for them.
 */
#include "testsupport/Signals.h"

#include "testsupport/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>

namespace suite::test {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Shifts, not memory copies, fix the byte order as little-endian, which WAV needs on any host.
void put16(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void put32(QByteArray& b, uint32_t v) { put16(b, v & 0xFFFF); put16(b, v >> 16); }
// Going through uint8_t stops a signed char from extending its sign over the high byte.
uint16_t get16(const char* p) { return uint8_t(p[0]) | (uint8_t(p[1]) << 8); }
uint32_t get32(const char* p) { return get16(p) | (uint32_t(get16(p + 2)) << 16); }

// Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767. Since readWav
// divides by 32768, full scale reads back as about 0.99997.
int16_t clamp16(float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }
}  // namespace

// Channels count from 0 and c must be below channels; in stereo, channel 1 of frame 3 is sample 7.
std::vector<float> Sound::channel(int c) const {
  std::vector<float> out;
  out.reserve(frames());
  for (int64_t i = 0; i < frames(); ++i) out.push_back(samples[i * channels + c]);
  return out;
}

Sound sine(double hz, double seconds, int rate, int channels, double amplitude) {
  Sound s{rate, channels, {}};
  int64_t n = std::llround(seconds * rate);
  s.samples.resize(n * channels);
  for (int64_t i = 0; i < n; ++i) {
    // The phase comes from the frame index instead of a running sum, so rounding errors don't
    // build up in long tones.
    float v = float(amplitude * std::sin(kTwoPi * hz * double(i) / rate));
    for (int c = 0; c < channels; ++c) s.samples[i * channels + c] = v;
  }
  return s;
}

Sound stereoTones(double leftHz, double rightHz, double seconds, int rate, double amplitude) {
  Sound l = sine(leftHz, seconds, rate, 1, amplitude), r = sine(rightHz, seconds, rate, 1, amplitude);
  Sound s{rate, 2, {}};
  s.samples.resize(l.samples.size() * 2);
  for (size_t i = 0; i < l.samples.size(); ++i) {
    s.samples[2 * i] = l.samples[i];
    s.samples[2 * i + 1] = r.samples[i];
  }
  return s;
}

Sound silence(double seconds, int rate, int channels) {
  return Sound{rate, channels, std::vector<float>(size_t(std::llround(seconds * rate)) * channels, 0.0f)};
}

Sound clickTrack(double bpm, double seconds, int rate) {
  Sound s = silence(seconds, rate, 1);
  double period = 60.0 / bpm * rate;
  // t stays fractional and is cut to a sample only when used, so beats don't drift. At 130 bpm and
  // 44100 Hz the period is about 20353.85 samples.
  for (double t = 0; t < double(s.samples.size()); t += period) {
    // A short decaying burst reads as a beat to tempo detectors.
    for (int k = 0; k < 200 && size_t(t) + k < s.samples.size(); ++k)
      s.samples[size_t(t) + k] = float(0.9 * std::exp(-k / 40.0) * ((k % 2) ? 1 : -1));
  }
  return s;
}

// Rate and channel count come from the first part and nothing is converted, so all parts must
// share one format.
Sound concat(const std::vector<Sound>& parts) {
  Sound out;
  if (parts.empty()) return out;
  out.rate = parts[0].rate;
  out.channels = parts[0].channels;
  for (const Sound& p : parts) out.samples.insert(out.samples.end(), p.samples.begin(), p.samples.end());
  return out;
}

double rms(const std::vector<float>& s) {
  if (s.empty()) return 0;
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return std::sqrt(sum / s.size());
}

double toDb(double linear) {
  return linear > 0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

double rmsDb(const std::vector<float>& s) { return toDb(rms(s)); }

double peak(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, double(std::fabs(v)));
  return p;
}

// Goertzel filter: a two-term recursion measures one frequency without a full transform. The
// result is a peak amplitude, so a long sine of amplitude 0.5 reads about 0.5 at its own
// frequency.
double toneAmplitude(const std::vector<float>& x, int rate, double hz) {
  if (x.empty()) return 0;
  double w = kTwoPi * hz / rate, coeff = 2 * std::cos(w), s1 = 0, s2 = 0;
  // Hann window keeps leakage from other tones out of the reading.
  size_t n = x.size();
  double wsum = 0;
  for (size_t i = 0; i < n; ++i) {
    double win = 0.5 - 0.5 * std::cos(kTwoPi * double(i) / double(n - 1 ? n - 1 : 1));
    wsum += win;
    double s0 = x[i] * win + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  // Dividing by the window's sum undoes its attenuation, and the 2 restores the half of a real
  // tone that lies at the negative frequency. Rounding can push power just below zero, hence the
  // max.
  return 2.0 * std::sqrt(std::max(0.0, power)) / wsum;
}

double dominantFrequency(const std::vector<float>& x, int rate) {
  // Linear interpolation of upward zero crossings between the first and the last.
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < x.size(); ++i) {
    // Being strict on one side only counts a sample of exactly 0 once, and keeps the divisor below
    // positive. From -0.25 at index 9 to 0.75, the crossing lies at 9.25.
    if (x[i - 1] < 0 && x[i] >= 0) {
      double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  // N crossings enclose N - 1 periods: crossings at 10, 110 and 210 at 44100 Hz give 2 * 44100 /
  // 200 = 441 Hz.
  return double(crossings - 1) * rate / (last - first);
}

// bits is 8, 16, 24 or 32 for integers, and -32 for 32-bit float.
bool writeWav(const QString& path, const Sound& s, int bits) {
  bool isFloat = bits == -32;
  int width = isFloat ? 4 : bits / 8;
  QByteArray data;
  data.reserve(int(s.samples.size()) * width);
  for (float v : s.samples) {
    float c = std::clamp(v, -1.0f, 1.0f);
    if (isFloat) {
      uint32_t u;
      // Copies the unclamped v, so float files keep values beyond full scale while integer formats
      // clip.
      std::memcpy(&u, &v, 4);
      put32(data, u);
    } else if (bits == 8) {
      // 8-bit WAV is unsigned with silence at 128, so -1.0 becomes 1 and 1.0 becomes 255.
      data.append(char(uint8_t(std::lround(c * 127.0f) + 128)));
    } else if (bits == 16) {
      put16(data, uint16_t(clamp16(v)));
    } else if (bits == 24) {
      int32_t i = int32_t(std::lround(c * 8388607.0));
      data.append(char(i & 0xFF)).append(char((i >> 8) & 0xFF)).append(char((i >> 16) & 0xFF));
    } else {
      put32(data, uint32_t(int32_t(std::llround(double(c) * 2147483647.0))));
    }
  }
  QByteArray b("RIFF");
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36.
  put32(b, 36 + data.size());
  b.append("WAVEfmt ");
  put32(b, 16);
  put16(b, isFloat ? 3 : 1);
  put16(b, s.channels);
  put32(b, s.rate);
  put32(b, s.rate * s.channels * width);
  put16(b, s.channels * width);
  put16(b, width * 8);
  b.append("data");
  put32(b, data.size());
  b.append(data);
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

Sound readWav(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray b = f.readAll();
  if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return {};
  Sound s;
  int format = 0, width = 0;
  qsizetype pos = 12;
  while (pos + 8 <= b.size()) {
    QByteArray id = b.mid(pos, 4);
    uint32_t size = get32(b.constData() + pos + 4);
    qsizetype body = pos + 8;
    if (id == "fmt " && body + 16 <= b.size()) {
      format = get16(b.constData() + body);
      s.channels = get16(b.constData() + body + 2);
      s.rate = int(get32(b.constData() + body + 4));
      width = get16(b.constData() + body + 14) / 8;
      // The extensible format keeps its real code in the first two bytes of the subformat GUID, 24
      // bytes into the chunk.
      if (format == 0xFFFE && size >= 40) format = get16(b.constData() + body + 24);
    } else if (id == "data" && width > 0) {
      // A declared size past the end of the file is cut to what is there.
      qsizetype end = std::min<qsizetype>(b.size(), body + qsizetype(size));
      for (qsizetype p = body; p + width <= end; p += width) {
        const char* q = b.constData() + p;
        float v = 0;
        if (format == 3 && width == 4) { uint32_t u = get32(q); std::memcpy(&v, &u, 4); }
        else if (width == 1) v = (uint8_t(q[0]) - 128) / 128.0f;
        else if (width == 2) v = int16_t(get16(q)) / 32768.0f;
        else if (width == 3) v = float(int32_t((uint32_t(uint8_t(q[0])) << 8) | (uint32_t(uint8_t(q[1])) << 16) | (uint32_t(uint8_t(q[2])) << 24)) / 2147483648.0);
        else if (width == 4) v = float(int32_t(get32(q)) / 2147483648.0);
        s.samples.push_back(v);
      }
      break;
    }
    // Chunks are padded to even length, so a 5-byte body advances by 6.
    pos = body + size + (size & 1);
  }
  return s;
}

bool encodeWithFfmpeg(const Sound& s, const QString& outPath, const QStringList& extraArgs) {
  if (!haveTool("ffmpeg")) return false;
  QTemporaryDir dir;
  QString wav = dir.filePath("src.wav");
  if (!writeWav(wav, s, 16)) return false;
  QStringList argv{"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", wav};
  argv << extraArgs << outPath;
  return runTool(argv) == 0;
}

Sound decodeWithFfmpeg(const QString& path) {
  if (!haveTool("ffmpeg")) return {};
  QTemporaryDir dir;
  QString wav = dir.filePath("out.wav");
  // Float output avoids a second rounding to 16 bits before the samples are measured.
  if (runTool({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", path, "-c:a", "pcm_f32le", wav}) != 0) return {};
  return readWav(wav);
}

QMap<QString, QString> probeAudio(const QString& path) {
  QString out;
  if (!haveTool("ffprobe") ||
      runTool({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
               "stream=codec_name,sample_rate,channels,bit_rate:format=format_name,duration", "-of", "default=nw=1", path},
              &out) != 0)
    return {};
  QMap<QString, QString> m;
  // Only the first equals sign splits the line, so a value may contain more.
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) m[line.section('=', 0, 0)] = line.section('=', 1);
  return m;
}

// ffmpeg can report damaged data and still exit with 0, so the output must be empty as well.
bool decodesCleanly(const QString& path) {
  QString errors;
  return haveTool("ffmpeg") && runTool({"ffmpeg", "-v", "error", "-i", path, "-f", "null", "-"}, &errors) == 0 &&
         errors.trimmed().isEmpty();
}

double soxSeconds(const QString& path) {
  QString out;
  if (runTool({"soxi", "-D", path}, &out) != 0) return 0;
  return out.trimmed().toDouble();
}

// sox remix counts channels from 1, unlike Sound::channel. The headerless 16-bit samples stay in a
// file beside the input.
QByteArray soxChannel(const QString& path, int channel) {
  const QString raw = path + QStringLiteral(".ch%1.raw").arg(channel);
  if (runTool({"sox", path, "-t", "s16", raw, "remix", QString::number(channel)}) != 0) return {};
  return fileBytes(raw);
}

double soxPeak(const QString& path) {
  QString out;
  runTool({"sox", path, "-n", "stat"}, &out);
  for (const QString& line : out.split('\n'))
    if (line.startsWith("Maximum amplitude:")) return line.section(':', 1).trimmed().toDouble();
  return -1;
}

// Looks at the first channel only. The threshold is far below one 16-bit step (about 0.00003), so
// even the quietest such sample counts; -1 means silence.
int64_t firstSound(const Sound& s) {
  for (int64_t i = 0; i < s.frames(); ++i)
    if (std::abs(s.samples[size_t(i * s.channels)]) > 1e-6f) return i;
  return -1;
}

// Counts from the first to the last sounding frame inclusive, with silent gaps between them: 100
// to 299 gives 200.
int64_t soundingFrames(const Sound& s) {
  int64_t last = -1;
  for (int64_t i = 0; i < s.frames(); ++i)
    if (std::abs(s.samples[size_t(i * s.channels)]) > 1e-6f) last = i;
  return last < 0 ? 0 : last - firstSound(s) + 1;
}

}  // namespace suite::test
