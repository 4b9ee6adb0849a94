#pragma once
// Time and size texts shown in status lines, counters and messages.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace TimeText {

// Minutes, seconds and hundredths ("mm:ss:cc"), or "hh:mm:ss:cc" with IncludeHours; hundredths
// rounded half up; without hours the minutes run past 59.
QString ConvertMillisecondsToTime(int32_t Milliseconds, bool IncludeHours);
// The decimal text of Value lengthened to Length characters with PadWith on the left or right.
QString PadText(int64_t Value, int Length, bool PadRight, const QString& PadWith);
// "hh:mm:ss", the milliseconds below a second cut off; hours not limited to 99.
QString Milli2HMS(int32_t lngTimeInMilliSeconds);
// A byte count as "1.50 Kb", "2.00 GB", "1023 Bytes"; a negative count gives the marker
// "NEGITIVE", which callers test; an empty or non-numeric count gives "0 Bytes".
QString SetBytes(const QVariant& count);
// Size of a file as the callers read it: a signed 32-bit count, so 2 GiB and more reads negative.
// An empty QVariant when the length cannot be read.
QVariant FileLength32(const QString& path);

}  // namespace TimeText
