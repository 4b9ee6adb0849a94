/*
 * Speaks text into a WAV file by running a separate speech program and converting what it wrote.
 * The constructor lists the voices once; SpeakToFile then checks the request, has speakRaw produce
 * a temporary WAV, and has writeConverted decode it, change rate, channels and sample size, and
 * rename the result over the target. Each failing step stores its reason through fail and ends the
 * chain, so the target is replaced only by a complete file. The program name is shared by all
 * objects, while the chosen voice and formats belong to each one.
 */
#include "editor/tools/windows/TextToSpeech.h"

#include "components/audio/Decoder.h"
#include "components/audio/FormatConverter.h"
#include "components/audio/PcmConvert.h"
#include "components/audio/WavWriter.h"
#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace quorvel {

namespace {
QString g_program = QStringLiteral("espeak-ng");
constexpr int kEngineRate = 22050;  // what the speech program writes: 16-bit mono at this rate
constexpr int kListTimeoutMs = 10000;

// An empty result means that the program cannot be run. A name with a slash is taken as a path and
// must be executable; a bare name is searched on PATH.
QString resolvedProgram() {
  if (g_program.contains('/')) return QFileInfo(g_program).isExecutable() ? g_program : QString();
  return QStandardPaths::findExecutable(g_program);
}

uint8_t toPcm8(float v) {
  const float s = std::clamp(v * 128.0f + 128.0f, 0.0f, 255.0f);
  return uint8_t(std::lround(s));
}

// Any size other than 8 is written as 16-bit, two bytes a sample, so a new entry in waveFormats
// with another size needs its own branch here.
QByteArray toBytes(const std::vector<float>& samples, int bits) {
  QByteArray out;
  if (bits == 8) {
    out.resize(qsizetype(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i) out[qsizetype(i)] = char(toPcm8(samples[i]));
  } else {
    out.resize(qsizetype(samples.size() * 2));
    audio::toPcm16(samples.data(), reinterpret_cast<int16_t*>(out.data()), int64_t(samples.size()));
  }
  return out;
}

// Every sample of a decoded file as interleaved floats.
bool readAll(const QString& path, std::vector<float>& out, audio::StreamInfo& info) {
  auto dec = audio::Decoder::open(path);
  if (!dec) return false;
  info = dec->info();
  // read counts in frames, one sample for each channel, so the block holds 4096 frames; the
  // minimum of one channel keeps it from being empty.
  std::vector<float> block(4096 * std::max(1, info.channels));
  for (;;) {
    const int64_t n = dec->read(block.data(), 4096);
    if (n < 0) return false;
    if (n == 0) return true;
    // Only the part just read is appended: 1000 stereo frames add 2000 floats, and the rest of the
    // block is left over from earlier reads.
    out.insert(out.end(), block.begin(), block.begin() + n * info.channels);
  }
}
}  // namespace

// The next SpeakToFile uses the new program, but voices_ is filled only in the constructor, so
// call this before creating the object whose voices are to be listed.
void TextToSpeech::setProgram(const QString& program) { g_program = program; }
QString TextToSpeech::program() { return g_program; }

const std::vector<TextToSpeech::WaveFormat>& TextToSpeech::waveFormats() {
  // setWaveFormatIdx selects by position in this table, so inserting or reordering entries changes
  // what an index means; new ones belong at the end.
  static const std::vector<WaveFormat> formats = {
      {8000, 8, 1},   {8000, 16, 1},  {11025, 8, 1},  {11025, 16, 1}, {16000, 16, 1}, {22050, 8, 1},
      {22050, 16, 1}, {22050, 16, 2}, {44100, 16, 1}, {44100, 16, 2}, {48000, 16, 2},
  };
  return formats;
}

TextToSpeech::TextToSpeech() { listVoices(); }

TextToSpeech::~TextToSpeech() { StopSpeech(); }

QString TextToSpeech::VoiceName(int index) const {
  return index >= 0 && index < VoiceCount() ? voices_[size_t(index)].name : QString();
}

int TextToSpeech::WaveFormatCount() const { return int(waveFormats().size()); }

// Index 3 gives "11025 Hz, 16 Bit, Mono"; an index outside the table gives an empty string.
QString TextToSpeech::WaveFormatName() const {
  if (waveFormat_ < 0 || waveFormat_ >= WaveFormatCount()) return {};
  const WaveFormat& f = waveFormats()[size_t(waveFormat_)];
  return QStringLiteral("%1 Hz, %2 Bit, %3").arg(f.rate).arg(f.bits).arg(f.channels == 1 ? "Mono" : "Stereo");
}

// "espeak-ng --voices": Pty, Language, Age/Gender, VoiceName, File, Other languages. English
// voices come first (by their priority), so that the first voice suits most texts.
void TextToSpeech::listVoices() {
  const QString exe = resolvedProgram();
  if (exe.isEmpty()) return;
  QProcess p;
  p.start(exe, {"--voices"});
  if (!p.waitForFinished(kListTimeoutMs) || p.exitCode() != 0) return;
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList cols = lines[i].simplified().split(' ');
    if (cols.size() < 4) continue;
    voices_.push_back({cols[1], QString(cols[3]).replace('_', ' '), cols[0].toInt()});
  }
  // Voices in other languages compare as equal among themselves, and the stable sort keeps them in
  // the order the program listed them. The id is the language column, so "en-us" counts as
  // English.
  std::stable_sort(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
    const bool ae = a.id.startsWith("en"), be = b.id.startsWith("en");
    if (ae != be) return ae;
    return ae && a.priority < b.priority;
  });
}

// Returns false so that a caller can record the reason and leave in one statement.
bool TextToSpeech::fail(const QString& why) {
  lastError_ = why;
  return false;
}

bool TextToSpeech::SpeakToFile(const QString& text, const QString& path, int) {
  lastError_.clear();
  if (text.trimmed().isEmpty()) return fail("There is no text to speak.");
  if (fileFormat_ != 0) return fail("Only WAV files can be written.");
  if (waveFormat_ < 0 || waveFormat_ >= WaveFormatCount()) return fail("No such sample format.");
  const QString exe = resolvedProgram();
  if (exe.isEmpty()) return fail("The speech engine (" + g_program + ") is not installed.");
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir(folder).exists()) return fail("The folder " + QDir::toNativeSeparators(folder) + " does not exist.");
  // The raw speech goes into the target's folder. Only the file's name is needed, so the
  // descriptor is closed at once and the speech program writes to the path.
  platform::NotedTemporary raw(folder + "/speech", "wav");
  const int fd = raw.create();
  if (fd < 0) return fail("Cannot write in " + QDir::toNativeSeparators(folder) + ".");
  ::close(fd);
  if (!speakRaw(text, exe, raw.path())) return false;
  return writeConverted(raw.path(), path, waveFormats()[size_t(waveFormat_)]);
}

bool TextToSpeech::speakRaw(const QString& text, const QString& exe, const QString& rawPath) {
  QStringList args = {"-b", "1", "--stdin", "-w", rawPath};
  // An index outside the list, such as 0 when no voices were found, leaves out -v, and the program
  // uses its default voice.
  if (voice_ >= 0 && voice_ < VoiceCount()) args = QStringList{"-v", voices_[size_t(voice_)].id} + args;
  QProcess p;
  running_ = &p;
  p.start(exe, args);
  bool ok = p.waitForStarted();
  if (ok) {
    p.write(text.toUtf8());
    // Closing the channel gives the program the end of its input; without it, it would go on
    // waiting for text. The wait after it has no time limit, because long texts take long to
    // speak.
    p.closeWriteChannel();
    ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  // p is local to this method, so the pointer must be cleared before it goes, or StopSpeech would
  // use a dead object.
  running_ = nullptr;
  if (!ok) return fail("The speech engine failed: " + QString::fromUtf8(p.readAllStandardError()).trimmed());
  // A plain WAV header takes 44 bytes, so a file no larger than that holds no samples.
  if (QFileInfo(rawPath).size() <= 44) return fail("The speech engine wrote no sound.");
  return true;
}

bool TextToSpeech::writeConverted(const QString& rawPath, const QString& outPath, const WaveFormat& format) {
  std::vector<float> samples;
  audio::StreamInfo info;
  if (!readAll(rawPath, samples, info) || info.channels < 1) return fail("The spoken sound cannot be read.");
  std::vector<float> converted;
  const int inRate = info.sampleRate > 0 ? info.sampleRate : kEngineRate;
  // A difference in sample size alone needs no converter, since toBytes sets the size afterwards:
  // 22050 Hz mono speech goes straight through for both the 8-bit and the 16-bit format.
  if (inRate == format.rate && info.channels == format.channels) {
    converted = std::move(samples);
  } else {
    audio::FormatConverter conv(inRate, info.channels, format.rate, format.channels);
    if (!conv.ok()) return fail("The spoken sound cannot be converted.");
    // The converter counts frames, so the sample total is divided by the channel count.
    conv.convert(samples.data(), int64_t(samples.size()) / info.channels, converted);
    conv.convert(nullptr, 0, converted);
  }
  const QByteArray bytes = toBytes(converted, format.bits);
  platform::NotedTemporary out(outPath, "wav");
  const int fd = out.create();
  if (fd < 0) return fail("Cannot write " + QDir::toNativeSeparators(outPath) + ".");
  ::close(fd);
  audio::WavWriter w;
  if (!w.open(out.path(), format.rate, format.channels, format.bits) || !w.write(bytes.constData(), size_t(bytes.size())) ||
      !w.close())
    return fail("Cannot write " + QDir::toNativeSeparators(outPath) + ".");
  // rename replaces an existing target in one step, and until then the old file is untouched.
  // moved() is called only after it succeeds, when the temporary name no longer exists.
  if (std::rename(QFile::encodeName(out.path()).constData(), QFile::encodeName(outPath).constData()) != 0)
    return fail("Cannot write " + QDir::toNativeSeparators(outPath) + ".");
  out.moved();
  return true;
}

// running_ is set only while speakRaw runs its process. A killed process does not exit normally,
// so speakRaw then reports a failure.
void TextToSpeech::StopSpeech() {
  if (running_) running_->kill();
}

}  // namespace quorvel
