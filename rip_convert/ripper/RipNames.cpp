/*
 * Builds the path a rip writes to and maps quality texts to preset numbers by their place in one
 * fixed table. Artist and title are cleaned, joined, cut to length and trimmed, in that order;
 * when nothing usable is left, the name falls back to the track number.
 */
#include "rip_convert/ripper/RipNames.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace ripper {

namespace {
constexpr int kMaxNameBytes = 255;

const std::array<QString, 4>& presetTexts() {
  static const std::array<QString, 4> texts = {"Medium, 44kHz, Stereo", "Standard, 44kHz, Stereo",
                                               "Extreme,44kHz, Stereo", "Insane, 44kHz, Stereo"};
  return texts;
}

// Drops whole characters from the end until the UTF-8 form fits.
QString cutToBytes(QString s, int bytes) {
  while (!s.isEmpty() && s.toUtf8().size() > bytes) {
    s.chop(1);
    // chop removes one UTF-16 unit, so when it took the low half of a pair, the high half left
    // behind goes too.
    if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
  }
  return s;
}

QString trimTrailingDotsAndBlanks(QString s) {
  while (!s.isEmpty() && (s.back() == '.' || s.back().isSpace())) s.chop(1);
  return s;
}
}  // namespace

QString safeNamePart(const QString& text) {
  static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
  QString out;
  out.reserve(text.size());
  for (QChar c : text) out += (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c)) ? QChar('_') : c;
  return out;
}

QString ripFilePath(const QString& destFolder, bool albumInfo, const QString& artist, const QString& title, int n,
                    bool mp3) {
  const QString ext = mp3 ? ".mp3" : ".wav";
  const QString fallback = "Track" + QString::number(n);
  // One text that is not blank is enough: artist "A" without a title gives "A - ", trimmed below
  // to "A -".
  const bool named = albumInfo && !(artist.trimmed().isEmpty() && title.trimmed().isEmpty());
  QString stem = named ? safeNamePart(artist) + " - " + safeNamePart(title) : fallback;
  // Trimming follows the cut because the cut can expose a new trailing dot or blank; ".mp3" leaves
  // 251 bytes for the stem.
  stem = trimTrailingDotsAndBlanks(cutToBytes(stem, kMaxNameBytes - int(ext.size())));
  if (stem.trimmed().isEmpty() || stem == "." || stem == "..") stem = fallback;
  const QString path = destFolder + stem + ext;
  // The last guard: whatever the texts held, the file lies directly in the destination folder.
  if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QFileInfo(destFolder + "x").absolutePath()))
    return destFolder + fallback + ext;
  return path;
}

std::optional<int> presetOfText(const QString& text) {
  for (int i = 0; i < int(presetTexts().size()); ++i)
    if (presetTexts()[size_t(i)] == text) return i;
  return std::nullopt;
}

const QString& presetText(int preset) {
  // Numbers out of range take the nearest end: -1 gives the Medium text, 9 the Insane one.
  return presetTexts()[size_t(std::clamp(preset, 0, 3))];
}

}  // namespace ripper
