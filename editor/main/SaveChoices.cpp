/*
 * Maps target endings and remembered setting texts to fixed choices, with a fallback for whatever
 * is not recognised. The ending tests know two spellings, all lower and all upper case, so "Ogg"
 * or "Mp3" gets the fallback.
 */
#include "editor/main/SaveChoices.h"

#include <QRegularExpression>

namespace quorvel {

SaveRoute saveRouteFor(const QString& ext) {
  if (ext == "ogg" || ext == "OGG" || ext == "vox" || ext == "VOX") return SaveRoute::Direct;
  if (ext == "wma" || ext == "WMA") return SaveRoute::Wma;
  return SaveRoute::Convert;
}

ConvertKind convertKindFor(const QString& ext) {
  if (ext == "mp3" || ext == "mp2" || ext == "MP3" || ext == "MP2") return ConvertKind::Mp3;
  if (ext == "wav" || ext == "WAV") return ConvertKind::Wav;
  return ConvertKind::ByExtension;
}

int channelsFromStored(const QString& stored) { return stored == "1" ? 1 : 2; }

int wavPositionFromStored(const QString& stored) { return stored == "1" ? 1 : 2; }

const std::array<WmaProfile, 8>& wmaProfiles() {
  // A remembered index points into this order, so moving an entry changes what stored values mean.
  // The numbers do not follow the index: 6 gives 23, but 7 gives 44.
  static const std::array<WmaProfile, 8> list{{
      {"Audio for low bit rate voice-oriented content", 17},
      {"Audio for FM radio quality for dial-up modems (mono)", 18},
      {"WMA 22,050 Hz; 16 Bit; Stereo; 20 kbps", 19},
      {" Audio for dial-up modems (stereo)", 20},
      {" Audio for single-channel ISDN (stereo)", 21},
      {" Audio for near-CD quality (stereo)", 22},
      {"Audio for CD-quality (stereo)", 23},
      {" Audio for CD-quality transparency (stereo)", 44},
  }};
  return list;
}

int wmaIndexFromStored(const QString& stored) {
  if (stored.trimmed().isEmpty()) return 7;
  static const QRegularExpression lead(QStringLiteral("^\\s*([-+]?\\d+)"));
  const QRegularExpressionMatch m = lead.match(stored);
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const int n = m.captured(1).toInt(&ok);
  // toInt fails on a number too long for an int, which ends in 7 just as "12" does; "3 x" gives 3,
  // and -1 passes through.
  return ok && n >= -1 && n <= 7 ? n : 7;
}

}  // namespace quorvel
