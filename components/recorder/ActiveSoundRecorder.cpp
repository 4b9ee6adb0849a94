#include "components/recorder/ActiveSoundRecorder.h"

namespace recorder {

QString ActiveSoundRecorder::FormatTime(int64_t ms, int ShowHours, int ShowFraction) const {
  ms = std::max<int64_t>(ms, 0);
  const int64_t seconds = ms / 1000;
  auto two = [](int64_t v) { return QString("%1").arg(v, 2, 10, QChar('0')); };
  QString text = ShowHours ? two(seconds / 3600) + ":" + two(seconds / 60 % 60) : two(seconds / 60);
  text += ":" + two(seconds % 60);
  if (ShowFraction) text += QString(".%1").arg(ms % 1000, 3, 10, QChar('0'));
  return text;
}

}  // namespace recorder
