#pragma once
// Time texts of the components (player positions and lengths, recorder durations, editor times).
#include <QString>
#include <cstdint>

namespace audio {

// Hours (when showHours), minutes (when showMinutes; otherwise the seconds run on), seconds, then
// `precision` digits of the second's fraction (0..3, truncated) after `fractionSeparator`. Fields
// are two digits wide and joined with `separator`; without hours the minutes run past 59.
// formatTimeSeparated(3723456, true, true, ":", ".", 3) == "01:02:03.456". Negative times read 0.
QString formatTimeSeparated(int64_t milliseconds, bool showHours, bool showMinutes, const QString& separator,
                            const QString& fractionSeparator, int precision);


// A length as the lists show it: "03:25", with hours once it reaches an hour ("01:02:03").
QString formatDuration(int64_t milliseconds);

// The control's FormatTime: minutes and seconds, hours by `showHours` (1 always, 0 never, -1 once
// the time reaches an hour), and with `showMilliseconds` non-zero three digits of milliseconds
// after a ":": formatTime(205123, 0, 1) == "03:25:123", formatTime(205123, -1, 0) == "03:25".
QString formatTime(int64_t milliseconds, int showHours, int showMilliseconds);

}  // namespace audio
