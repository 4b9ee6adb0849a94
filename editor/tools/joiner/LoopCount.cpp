/*
 * Turns the count box's text into a number and that number into a whole count of passes, and
 * builds the list offered in the box.
 */
#include "editor/tools/joiner/LoopCount.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace quorvel {

double LeadingNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
  const auto m = number.match(text);
  if (!m.hasMatch()) return 0;
  const double n = m.captured(1).toDouble();
  // A number too large for a double, such as 1e999, counts as 0.
  return std::isfinite(n) ? n : 0;
}

int LoopPasses(double n) {
  // Written as a negation so that NaN also gives 0.
  if (!(n >= 1)) return 0;
  if (n >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return int(std::floor(n));
}

QStringList LoopCountEntries() {
  QStringList list;
  auto evens = [&list](int from, int to) {
    for (int i = from; i <= to; i += 2) list << QString::number(i);
  };
  evens(2, 28);
  list << "30" << "30";
  evens(32, 50);
  list << "52" << "50";
  evens(54, 100);
  return list;
}

}  // namespace quorvel
