/*
 * Turns the recorder's list texts into numbers and holds the silence, meter and file name
 * arithmetic; no function changes any state. Duration and silence texts are matched whole against
 * rebuilt entries, so the wording must stay the same where lists are filled and where they are
 * read.
 */
#include "recorders/haldrune/RecorderRules.h"

#include <QDir>

#include <cmath>

namespace haldrune {

namespace {

const std::array<int, 42>& durationMinutes() {
  // 19 + 9 + 14 values fill the 42 slots exactly; one value more would be written past the array's
  // end.
  static const std::array<int, 42> minutes = [] {
    std::array<int, 42> m{};
    size_t i = 0;
    for (int n = 2; n <= 20; ++n) m[i++] = n;
    for (int n = 22; n <= 30; ++n) m[i++] = n;
    for (int n : {32, 40, 45, 47, 50, 60, 90, 120, 140, 160, 180, 200, 230, 300}) m[i++] = n;
    return m;
  }();
  return minutes;
}

QString minutesText(int n) { return QString::number(n) + " minutes"; }

}  // namespace

QStringList durationEntries() {
  QStringList out;
  for (int n : durationMinutes()) out << minutesText(n);
  return out;
}

int durationSeconds(const QString& text) {
  if (text == minutesText(21)) return 21 * 60;
  for (int n : durationMinutes())
    if (text == minutesText(n)) return n * 60;
  return -1;
}

QStringList silenceEntries() {
  QStringList out{kNotSelected};
  for (int s = 10; s <= 60; s += 10) out << QString::number(s) + " seconds";
  return out;
}

int silenceMilliseconds(const QString& text) {
  for (int s = 10; s <= 60; s += 10)
    if (text == QString::number(s) + " seconds") return s * 1000;
  return 0;
}

bool silenceStops(int durationMs, int count) {
  // An unselected list gives 0 and fails the range test; 10000 holds only at a count of exactly
  // 10.
  return durationMs % 10000 == 0 && durationMs >= 10000 && durationMs <= 60000 && count == durationMs / 1000;
}

int meterLevel(int levelRight) {
  // A level of 100 gives 60 / 0.6 = 100; 41 or less gives 1 / 0.6, rounded to 2.
  const int level = std::max(1, levelRight - 40);
  return int(std::lround(level / 0.6));
}

QString outputPath(const QString& folder, const QString& name, bool mp3) {
  return QDir(folder).filePath(name + (mp3 ? ".mp3" : ".wav"));
}

bool validFileName(const QString& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar('\0'));
}

}  // namespace haldrune
