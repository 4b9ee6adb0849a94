/*
 * Splits a time into text fields from the largest down: each field shown takes its whole units out
 * of the seconds and leaves the rest to the next one. The other two functions only choose the
 * fields and separators and pass the work to formatTimeSeparated.
 */
#include "components/audio/TimeFormat.h"

#include <QStringList>
#include <algorithm>

namespace audio {

namespace {
QString two(int64_t v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }
}  // namespace

QString formatTimeSeparated(int64_t ms, bool showHours, bool showMinutes, const QString& separator,
                            const QString& fractionSeparator, int precision) {
  ms = std::max<int64_t>(0, ms);
  int64_t seconds = ms / 1000;
  QStringList fields;
  if (showHours) {
    fields << two(seconds / 3600);
    seconds %= 3600;
  }
  if (showMinutes) {
    fields << two(seconds / 60);
    seconds %= 60;
  }
  fields << two(seconds);
  QString text = fields.join(separator);
  precision = std::clamp(precision, 0, 3);
  if (precision > 0) {
    // Integer division cuts the digits off without rounding: 3456 ms at precision 2 gives 456 / 10
    // = 45. Padding keeps leading zeros, so 7 ms at precision 3 reads "007".
    const int64_t fraction = (ms % 1000) / (precision == 1 ? 100 : precision == 2 ? 10 : 1);
    text += fractionSeparator + QString::number(fraction).rightJustified(precision, QLatin1Char('0'));
  }
  return text;
}

QString formatDuration(int64_t ms) { return formatTime(ms, -1, 0); }

QString formatTime(int64_t ms, int showHours, int showMilliseconds) {
  const bool hours = showHours > 0 || (showHours < 0 && ms >= 3600000);
  return formatTimeSeparated(ms, hours, true, QStringLiteral(":"), QStringLiteral(":"), showMilliseconds ? 3 : 0);
}

}  // namespace audio
