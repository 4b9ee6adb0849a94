#pragma once
// Time texts of the player control.
#include <QString>
#include <cstdint>

namespace player {

// Hours (when showHours), minutes (when showMinutes; otherwise the seconds run on), seconds, then
// `precision` digits of the second's fraction (0..3, truncated) after `fractionSeparator`. Fields
// are two digits wide and joined with `separator`; without hours the minutes run past 59.
// formatTimeSeparated(3723456, true, true, ":", ".", 3) == "01:02:03.456". Negative times read 0.
QString formatTimeSeparated(int64_t milliseconds, bool showHours, bool showMinutes, const QString& separator,
                            const QString& fractionSeparator, int precision);

}  // namespace player
