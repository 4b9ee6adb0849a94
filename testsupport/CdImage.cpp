/*
 * Makes synthetic audio tracks and writes them as a disc image: one raw file with the samples of
 * the tracks end to end, and a cue sheet whose index times are positions in that file. The sector
 * is the common unit: cdTrack cuts its tracks to whole sectors, so the positions summed up while
 * writing agree with the bytes written.
 */
#include "testsupport/CdImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <random>

namespace suite::test {

namespace {
// 75 sectors make a second and 4500 a minute, so 4650 sectors give 01:02:00.
QString msf(int32_t sectors) {
  return QString("%1:%2:%3")
      .arg(sectors / 4500, 2, 10, QChar('0'))
      .arg(sectors / 75 % 60, 2, 10, QChar('0'))
      .arg(sectors % 75, 2, 10, QChar('0'));
}
QString quoted(const QString& s) { return "\"" + s + "\""; }
}  // namespace

CdImageTrack cdTrack(double seconds, double hz, const QString& title, const QString& performer, uint32_t seed) {
  CdImageTrack t;
  t.title = title;
  t.performer = performer;
  // Dividing first drops the part sector: 1.1 s is 48510 frames, or 82.5 sectors, and becomes 82 *
  // 588 = 48216 frames.
  const int64_t frames = int64_t(seconds * 44100) / 588 * 588;
  t.pcm.resize(size_t(frames) * 2);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> noise(-12000, 12000);
  for (int64_t i = 0; i < frames; ++i) {
    int16_t l, r;
    if (hz > 0) {
      l = int16_t(std::lround(9000 * std::sin(2 * M_PI * hz * double(i) / 44100)));
      r = int16_t(-l / 2);
    } else {
      l = int16_t(noise(rng));
      r = int16_t(noise(rng));
    }
    t.pcm[size_t(i) * 2] = l;
    t.pcm[size_t(i) * 2 + 1] = r;
  }
  return t;
}

std::vector<CdImageTrack> cdTestTracks(int count, double seconds) {
  std::vector<CdImageTrack> out;
  // With seconds at 1.0 the lengths asked for run 1.1, 1.2, 1.0 and round again. The track number
  // is the seed, so noise tracks differ from each other but come out the same on each run.
  for (int n = 1; n <= count; ++n)
    out.push_back(cdTrack(seconds + 0.1 * (n % 3), n % 2 ? 220.0 * n : 0.0, QString("Title %1").arg(n),
                          QString("Performer %1").arg(n), uint32_t(n)));
  return out;
}

bool writeCdImage(const QString& folder, const QString& name, CdImage& image) {
  QDir().mkpath(folder);
  image.bin = QDir(folder).filePath(name + ".bin");
  image.cue = QDir(folder).filePath(name + ".cue");
  QFile bin(image.bin);
  if (!bin.open(QIODevice::WriteOnly)) return false;
  QString cue = "TITLE " + quoted(image.title) + "\nPERFORMER " + quoted(image.performer) + "\nFILE " +
                quoted(QFileInfo(image.bin).fileName()) + " BINARY\n";
  int32_t at = 0;
  for (size_t i = 0; i < image.tracks.size(); ++i) {
    const CdImageTrack& t = image.tracks[i];
    cue += QString("  TRACK %1 %2\n").arg(i + 1, 2, 10, QChar('0')).arg(t.data ? "MODE1/2352" : "AUDIO");
    if (!t.title.isEmpty()) cue += "    TITLE " + quoted(t.title) + "\n";
    if (!t.performer.isEmpty()) cue += "    PERFORMER " + quoted(t.performer) + "\n";
    cue += "    INDEX 01 " + msf(at) + "\n";
    QByteArray bytes(reinterpret_cast<const char*>(t.pcm.data()), qsizetype(t.pcm.size() * 2));
    if (bin.write(bytes) != bytes.size()) return false;
    // A pcm ending in part of a sector would be written whole but counted short, and later indexes
    // would point too early.
    at += image.sectors(i);
  }
  QFile c(image.cue);
  return c.open(QIODevice::WriteOnly) && c.write(cue.toUtf8()) > 0;
}

}  // namespace suite::test
