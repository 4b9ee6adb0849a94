/*
 * Turns the numbers and flags of an MPEG header record into finished caption texts, with no window
 * involved. StreamLabelsFor builds the whole set, taking the duration line from LengthText and the
 * flag and tag lines from the small helpers.
 */
#include "editor/tools/windows/TaggerLabels.h"

namespace quorvel::tagger {

namespace {
QString yesNo(bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); }

// A minor of -1 stands for a tag that is absent: with major "2." a minor of 3 ends in "version
// 2.3", and -1 ends in "none".
QString tagVersion(const QString& head, const QString& major, int32_t minor) {
  return head + (minor == -1 ? QStringLiteral("none") : QStringLiteral("version ") + major + QString::number(minor));
}
}  // namespace

// Minutes do not roll over into hours: 3725 seconds give "Length: 62:05".
QString LengthText(int32_t seconds) {
  return QStringLiteral("Length: %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
}

StreamLabels StreamLabelsFor(const mdlID3::MpegInfo& info, bool opened) {
  if (!opened) return {};
  StreamLabels l;
  l.MPEG = info.Version;
  l.Len = LengthText(info.Duration);
  l.kBit = QStringLiteral("Bitrate: %1 kbit / sec, %2")
               .arg(info.Bitrate)
               .arg(info.VBR ? QStringLiteral("variable bit rate") : QStringLiteral("constant bit rate"));
  l.Freq = QStringLiteral("Frequency: %1 hz, %2").arg(info.SampleRate).arg(info.ChannelMode.toLower());
  l.Copy = "Copyrighted: " + yesNo(info.Copyrighted);
  l.Orig = "Original: " + yesNo(info.IsOriginal);
  l.CRC = "Uses checksums: " + yesNo(info.Checksums);
  l.Emphasis = "Uses emphasis: " + yesNo(info.Emphasis);
  l.v1Vers = tagVersion("ID3 v1 tag: ", "1.", info.V1Version);
  l.v2Vers = tagVersion("ID3 v2 tag: ", "2.", info.V2Version);
  return l;
}

}  // namespace quorvel::tagger
