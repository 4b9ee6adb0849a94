/*
 * Writes generator settings as preset text and reads them back. On the way out, presetText builds
 * the lines and appendPreset joins them to the current content before replacing the file. On the
 * way in, load and fromText keep the usable lines, and extract finds a name and takes the 15 lines
 * after it by position, without looking at their keys. The line order in presetText and the
 * indexes in extract must therefore change together.
 */
#include "generator/engine/PresetsFile.h"

#include "generator/engine/Synth.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/RegularFile.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace morquel {

QString numberForm(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
  QString s = QString::fromLatin1(buf);
  const bool negative = s.startsWith('-');
  // The sign comes off first so that the zero before the point is found for negative values too:
  // -0.5 becomes "0.5", then ".5", then "-.5".
  if (negative) s.remove(0, 1);
  if (s.startsWith(QLatin1String("0.")) ) s.remove(0, 1);
  return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + s;
}

double leadingNumber(const QString& text) {
  // Text after the number is ignored, so "2 sec" gives 2; both "2." and ".14" are accepted.
  static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const double v = m.captured(0).toDouble(&ok);
  // "1E999" matches the pattern but does not fit a double, so it gives 0 as well.
  return ok && std::isfinite(v) ? v : 0;
}

float amplitudeFraction(int amplitudeSetting) { return static_cast<float>(amplitudeSetting / 32767.0); }

QString presetText(const QString& name, const PresetValues& v) {
  const auto n = [](double x) { return numberForm(static_cast<float>(x)); };
  // The empty first entry starts the text with a line break, which ends the last line of the
  // existing content if that had none. The 15 entries after the name are what extract reads as
  // x[0] to x[14].
  QStringList lines = {
      QString(),
      QStringLiteral("Name = ") + name,
      "pFIndex =" + n(v.formula),
      "pEcho =" + n(v.echo),
      "pEchoMul =" + n(v.echoCount),
      "pStagger =" + n(v.stagger),
      "pRamp =" + n(v.rampKind),
      "pRampFrac =" + numberForm(v.rampFrac),
      "pReverse =" + n(v.reverse),
      "pAmp =" + numberForm(v.ampFraction),
      "pFreq =" + n(v.frequency),
      "pDuration =" + numberForm(v.duration),
      "pSampleRate =" + n(v.rateStep),
      "pAbs =" + n(v.absolute),
      "pRepeat =" + n(v.repeat),
      "pRepeatMul =" + n(v.repeatCount),
      "pBitnum =" + n(v.bitsIndex),
  };
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

NameProblem checkPresetName(const QString& name) {
  if (name.trimmed().isEmpty()) return NameProblem::Empty;
  // The reader drops every line with an apostrophe, so such a name could never be found again.
  if (name.contains('\'')) return NameProblem::Apostrophe;
  return NameProblem::None;
}

bool appendPreset(const QString& path, const QString& name, const PresetValues& v, bool createNew) {
  QByteArray content;
  // With createNew the old content is not read, so the new preset becomes the whole content.
  if (!createNew) {
    QFile in;
    if (!platform::openRegularFile(in, path)) return false;
    content = in.readAll();
    // Stopping on a read error matters: going on would write back a shortened content and lose the
    // presets that were not read.
    if (in.error() != QFileDevice::NoError) return false;
  }
  content += presetText(name, v).toLocal8Bit();
  return platform::writeFileAtomically(path, content);
}

PresetsList PresetsList::fromText(const QString& text) {
  PresetsList list;
  // Splitting at LF and dropping one CR accepts both line endings. Blank lines have to go because
  // extract counts positions among the kept lines.
  for (QString line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.contains('\'')) continue;
    list.kept_.append(line);
  }
  return list;
}

std::optional<PresetsList> PresetsList::load(const QString& path) {
  QFile f;
  if (!platform::openRegularFile(f, path)) return std::nullopt;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return std::nullopt;
  return fromText(QString::fromLocal8Bit(bytes));
}

namespace {

QString afterEquals(const QString& line) {
  // Only the first "=" separates, so a name may contain one: "Name = a=b" yields "a=b" once
  // trimmed.
  const int eq = line.indexOf('=');
  return eq < 0 ? line : line.mid(eq + 1);
}

// A whole number of the file, rounded halves to even, when it lies in lo..hi.
std::optional<int> wholeIn(double v, int lo, int hi) {
  // Rounding comes before the range test: for 0..1, a value of 1.4 passes as 1 and 1.6 is refused.
  // Testing before the cast also keeps the conversion to int in range.
  const double r = roundEven(v);
  if (r < lo || r > hi) return std::nullopt;
  return static_cast<int>(r);
}

}  // namespace

QString PresetsList::nameOf(const QString& line) { return afterEquals(line).trimmed(); }

double PresetsList::valueOf(const QString& line) { return leadingNumber(afterEquals(line)); }

QStringList PresetsList::names() const {
  QStringList out;
  for (const QString& l : kept_)
    if (announces(l)) out.append(nameOf(l));
  return out;
}

std::optional<PresetValues> PresetsList::extract(const QString& name) const {
  // The first match wins, so a later preset of the same name cannot be reached. Names are compared
  // after trimming the line's side only; a requested name with outer blanks matches nothing.
  int at = -1;
  for (int i = 0; i < kept_.size() && at < 0; ++i)
    if (announces(kept_[i]) && nameOf(kept_[i]) == name) at = i;
  // The last value sits at index at + 15, so a name at index 4 needs at least 20 kept lines.
  if (at < 0 || at + 15 >= kept_.size()) return std::nullopt;
  double x[15];
  for (int k = 0; k < 15; ++k) x[k] = valueOf(kept_[at + 1 + k]);
  // Amplitude and duration are tested in the units of their settings: the fraction times 32767
  // must round to 1..32767, the seconds times 10 to 1..100. The rounded forms serve the test
  // alone; a duration of 2.04 passes as 20 tenths and is returned as 2.04. Reverse and absolute
  // take any 16-bit whole number, not just 0 and 1.
  const auto formula = wholeIn(x[0], 1, 19), echo = wholeIn(x[1], 0, 1), echoCount = wholeIn(x[2], 1, 32),
             stagger = wholeIn(x[3], 0, 1), ramp = wholeIn(x[4], 0, 2), reverse = wholeIn(x[6], -32768, 32767),
             amp = wholeIn(static_cast<float>(x[7]) * 32767.0, 1, 32767), freq = wholeIn(x[8], 5, 8000),
             tenths = wholeIn(static_cast<float>(x[9]) * 10.0, 1, 100), step = wholeIn(x[10], 1, 4),
             absolute = wholeIn(x[11], -32768, 32767), repeat = wholeIn(x[12], 0, 1),
             repeatCount = wholeIn(x[13], 2, 32), bits = wholeIn(x[14], 0, 1);
  // One value out of range refuses the whole preset, so a caller never gets a half-filled one.
  if (!formula || !echo || !echoCount || !stagger || !ramp || !reverse || !amp || !freq || !tenths || !step ||
      !absolute || !repeat || !repeatCount || !bits)
    return std::nullopt;
  PresetValues v;
  v.formula = *formula;
  v.echo = *echo;
  v.echoCount = *echoCount;
  v.stagger = *stagger;
  v.rampKind = *ramp;
  v.rampFrac = static_cast<float>(x[5]);
  v.reverse = *reverse;
  v.ampFraction = static_cast<float>(x[7]);
  v.frequency = *freq;
  v.duration = static_cast<float>(x[9]);
  v.rateStep = *step;
  v.absolute = *absolute;
  v.repeat = *repeat;
  v.repeatCount = *repeatCount;
  v.bitsIndex = *bits;
  return v;
}

}  // namespace morquel
