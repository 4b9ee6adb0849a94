/*
 * Reads numbers from typed text by dropping blanks and tabs, matching a number at the start and,
 * if wanted, rounding it.
 */
#include "editor/main/LeadingNumber.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace quorvel {

double leadingNumber(const QString& text) {
  QString compact = text;
  compact.remove(QRegularExpression(QStringLiteral("[ \\t]")));
  static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
  const QRegularExpressionMatch m = number.match(compact);
  if (!m.hasMatch()) return 0;
  const double v = m.captured(0).toDouble();
  // A number too large for a double, such as 1e999, becomes infinite and reads as 0.
  return std::isfinite(v) ? v : 0;
}

int roundedLeadingNumber(const QString& text, int whenEmpty) {
  if (text.isEmpty()) return whenEmpty;
  // The limits are applied before the cast, since converting a double outside the int range is
  // undefined. Halves round away from zero: 2.5 gives 3.
  return int(std::clamp(std::round(leadingNumber(text)), double(INT_MIN), double(INT_MAX)));
}

}  // namespace quorvel
