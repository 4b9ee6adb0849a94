#pragma once
// Peak resident memory of this process, in KB (-1 when /proc cannot be read): the figure the
// whole-process benchmark drivers report.
#include <QFile>

inline long peakRssKb() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}
