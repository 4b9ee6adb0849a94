/*
 * Computes the marks of the rulers as pairs of value and label. Both public tick functions work
 * out how many marks fit at the wished spacing, round the raw distance between them up to a
 * readable step, and let marksEvery walk the multiples of that step; a decibel ruler picks from a
 * fixed table instead. The walk runs in the ruler's unit and each mark is divided back into a
 * frame or an amplitude, so a caller can place it without knowing the unit.
 */
#include "components/editor/view/ScaleTicks.h"

#include "components/editor/view/ViewScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFullScale16 = 32768.0;

// Digits after the point needed to write multiples of `step` exactly (step from niceStep).
int decimalsFor(double step) { return std::max(0, int(std::ceil(-std::log10(step) - 1e-9))); }

// Marks at every multiple of `step` (in units) from `first` to `last` units.
template <typename Label>
std::vector<Tick> marksEvery(double step, double first, double last, double unitsPerValue, Label label) {
  std::vector<Tick> ticks;
  // The 1e-9 of a step keeps a mark at either end when rounding has pushed it just outside. With
  // step 0.5 and first 1.2, ceil(2.4) makes 1.5 the first mark.
  for (double u = std::ceil(first / step - 1e-9) * step; u <= last + 1e-9 * step; u += step)
    ticks.push_back(Tick{u / unitsPerValue, label(u)});
  return ticks;
}

QString number(double v, int decimals) {
  if (std::abs(v) < 1e-12) v = 0;  // no "-0"
  return QString::number(v, 'f', decimals);
}

// Steps for the time ruler: nice decimal fractions of a second, then whole clock steps.
double timeStep(double rawSeconds) {
  if (rawSeconds < 1) return niceStep(rawSeconds);
  static const double clock[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 18000, 36000};
  // The table must stay in ascending order, because the first entry that is large enough wins: 12
  // s becomes 15 s.
  for (double s : clock)
    if (s >= rawSeconds) return s;
  return niceStep(rawSeconds);
}

std::vector<Tick> decibelTicks(double span, int height, int spacing) {
  static const double levels[] = {0, -1, -2, -3, -6, -9, -12, -18, -24, -36, -48, -60, -72, -90};
  std::vector<Tick> ticks{Tick{0, QStringLiteral("-inf")}};
  double lastY = 1e9;  // distance from the lane's middle of the last mark, pixels
  const double half = height / 2.0;
  // Levels run from loud to quiet, so y shrinks towards the middle, and a level too close to the
  // last kept one or to the middle is dropped. With span 1, height 200 and spacing 22, the marks
  // kept are 0 (100 px), -3 (71 px) and -9 (35 px).
  for (double db : levels) {
    const double a = std::pow(10.0, db / 20.0);
    if (a > span * (1 + 1e-9)) continue;
    const double y = a / span * half;
    if (lastY - y < spacing || y < spacing) continue;
    lastY = y;
    const QString text = number(db, 0);
    ticks.push_back(Tick{a, text});
    ticks.push_back(Tick{-a, text});
  }
  return ticks;
}

}  // namespace

double niceStep(double raw) {
  // Written as a negated test so that NaN also ends here.
  if (!(raw > 0)) return 1;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw * (1 - 1e-12)) return m * p;
  return 10 * p;
}

QString timeText(double seconds, int decimals, bool hours) {
  const double scale = std::pow(10.0, decimals);
  // Rounding comes before the split into fields so that it carries over: 59.96 s with one decimal
  // is 600 tenths and reads 1:00.0, not 0:60.0.
  const int64_t units = std::llround(seconds * scale);
  const int64_t whole = units / int64_t(scale), frac = units % int64_t(scale);
  const int64_t h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
  QString text = hours || h > 0 ? QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0'))
                       : QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QChar('0'));
  if (decimals > 0) text += QStringLiteral(".%1").arg(frac, decimals, 10, QChar('0'));
  return text;
}

std::vector<Tick> horizontalTicks(int type, int64_t start, int64_t frames, int sampleRate, int width,
                                  int spacing) {
  if (frames <= 0 || width <= 0 || sampleRate <= 0) return {};
  const double marks = std::max(1.0, double(width) / std::max(spacing, 1));
  const double first = double(start), last = double(start + frames);
  if (type == ViewScale::Samples) {
    // Marks never fall between two samples. 48000 frames on 900 pixels at spacing 90 give 10
    // marks, a raw step of 4800 and a real one of 5000.
    const double step = std::max(1.0, niceStep(frames / marks));
    return marksEvery(step, first, last, 1.0, [](double u) { return number(u, 0); });
  }
  const double unitsPerFrame = type == ViewScale::Milliseconds ? 1000.0 / sampleRate : 1.0 / sampleRate;
  const double raw = frames * unitsPerFrame / marks;
  const double step = type == ViewScale::Milliseconds ? niceStep(raw) : timeStep(raw);
  const int decimals = decimalsFor(step);
  const bool hours = last / sampleRate >= 3600;  // one style for the whole ruler
  auto label = [&](double u) {
    return type == ViewScale::Milliseconds ? number(u, decimals) : timeText(u, decimals, hours);
  };
  return marksEvery(step, first * unitsPerFrame, last * unitsPerFrame, unitsPerFrame, label);
}

std::vector<Tick> verticalTicks(int type, double span, int height, int spacing) {
  if (!(span > 0) || height <= 0) return {};
  if (type == ViewScale::Decibels) return decibelTicks(span, height, spacing);
  const double marks = std::max(1.0, double(height) / std::max(spacing, 1));
  const double unitsPerValue = type == ViewScale::Samples ? kFullScale16 : 1.0;
  // The lane shows 2 * span from bottom to top, hence the factor.
  double step = niceStep(2 * span * unitsPerValue / marks);
  if (type == ViewScale::Samples) step = std::max(step, 1.0);
  const int decimals = type == ViewScale::Samples ? 0 : decimalsFor(step);
  const double top = span * unitsPerValue;
  return marksEvery(step, -top, top, unitsPerValue, [&](double u) { return number(u, decimals); });
}
