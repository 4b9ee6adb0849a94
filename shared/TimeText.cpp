/*
 * Turns numbers into display text: padded numbers, times and byte counts, plus a file length kept
 * within 32 bits. Both time functions build their parts with PadText.
 */
#include "shared/TimeText.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace TimeText {

// Pads but does not cut: at length 2, 7 becomes "07" and 123 stays "123". An empty PadWith ends
// the loop at once, which would otherwise never finish.
QString PadText(int64_t Value, int Length, bool PadRight, const QString& PadWith) {
  QString s = QString::number(Value);
  while (s.size() < Length && !PadWith.isEmpty()) s = PadRight ? s + PadWith : PadWith + s;
  return s;
}

QString ConvertMillisecondsToTime(int32_t Milliseconds, bool IncludeHours) {
  // Works in hundredths, rounded: 61239 ms become 6124, shown as 01:01:24. Without hours the
  // minutes run past 59, so one hour reads 60:00:00.
  int64_t t = static_cast<int64_t>(std::floor(Milliseconds / 10.0 + 0.5));
  QStringList parts;
  if (IncludeHours) {
    int64_t h = t / 360000;
    t -= h * 360000;
    parts << PadText(h, 2, false, "0");
  }
  int64_t m = t / 6000;
  t -= m * 6000;
  int64_t s = t / 100;
  int64_t c = t - s * 100;
  parts << PadText(m, 2, false, "0") << PadText(s, 2, false, "0") << PadText(c, 2, false, "0");
  return parts.join(':');
}

// Cuts to whole seconds instead of rounding: 203999 ms give 00:03:23.
QString Milli2HMS(int32_t ms) {
  int64_t v = ms;
  int64_t h = v / 3600000;
  int64_t m = (v % 3600000) / 60000;
  int64_t s = ((v % 3600000) % 60000) / 1000;
  return PadText(h, 2, false, "0") + ":" + PadText(m, 2, false, "0") + ":" + PadText(s, 2, false, "0");
}

QString SetBytes(const QVariant& count) {
  if (!count.isValid() || count.isNull()) return "0 Bytes";
  bool ok = false;
  double n = count.toDouble(&ok);
  if (!ok) return "0 Bytes";
  // The decimal sign follows the default locale, without group separators: 1536 gives 1.50 Kb
  // where a point is used.
  QLocale loc;
  loc.setNumberOptions(QLocale::OmitGroupSeparator);
  auto fmt = [&](double v) { return loc.toString(v, 'f', 2); };
  if (n >= 1073741824.0) return fmt(n / 1024 / 1024 / 1024) + " GB";
  if (n >= 1048576.0) return fmt(n / 1024 / 1024) + " Mb";
  if (n >= 1024.0) return fmt(n / 1024) + " Kb";
  if (n < 0) return "NEGITIVE";
  return QString::number(static_cast<int64_t>(n)) + " Bytes";
}

QVariant FileLength32(const QString& path) {
  QFileInfo fi(path);
  if (!fi.exists() || !fi.isFile()) return {};
  // Compare the 64-bit size with 2^31 so that a 4 GiB file cannot wrap back to "small".
  int64_t size = fi.size();
  // An empty result means no such file, while -1 stands for a size of 2 GiB or more.
  if (size >= (int64_t(1) << 31)) return QVariant(int32_t(-1));
  return QVariant(int32_t(size));
}

}  // namespace TimeText
