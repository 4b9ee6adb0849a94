/*
 * Translates between a disc's table of contents, CDDB protocol text and DiscEntry. discId and
 * queryCommand build the question, decodeReply turns reply bytes into text, and statusOf,
 * pickMatch and parseXmcd read it. toXmcd writes the form that parseXmcd reads back from the
 * store, so the two have to change together. The functions keep no changing state between calls.
 */
#include "components/discinfo/Xmcd.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>

namespace discinfo {

namespace {

int digitSum(int n) {
  int s = 0;
  for (; n > 0; n /= 10) s += n % 10;
  return s;
}

QStringList replyLines(const QString& reply) {
  QStringList lines = reply.split('\n');
  // Lines ending in CR LF would otherwise leave a carriage return after the closing dot, and
  // pickMatch and parseXmcd would not recognise it.
  for (QString& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

// Windows-1252's 0x80-0x9F; the rest is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// "Track 01".
QString defaultTitle(int t) {
  return QString("Track %1").arg(t, 2, 10, QChar('0'));
}

}  // namespace

// With 75 sectors a second, tracks at 150 and 15150 and a lead-out at 30150 fall on seconds 2, 202
// and 402: digit sums 2 + 4 give 06, the length 400 gives 0190, the track count gives 02, so the
// id is 06019002.
QString discId(const cd::Toc& toc) {
  if (toc.trackStartsLba.isEmpty()) return {};
  int sum = 0;
  for (int32_t lba : toc.trackStartsLba) sum += digitSum(lba / cd::kSectorsPerSecond);
  // Each position is cut to whole seconds before subtracting. A first track at 182 and a lead-out
  // at 30150 give 402 - 2 = 400; subtracting sectors first would give 399 and another id.
  const int length = toc.leadOutLba / cd::kSectorsPerSecond - toc.trackStartsLba.first() / cd::kSectorsPerSecond;
  const uint32_t id = (uint32_t(sum % 255) << 24) | (uint32_t(length) << 8) | uint32_t(toc.trackStartsLba.size());
  return QString("%1").arg(id, 8, 16, QChar('0'));
}

QString queryCommand(const cd::Toc& toc) {
  QStringList parts{"cddb", "query", discId(toc), QString::number(toc.trackStartsLba.size())};
  for (int32_t lba : toc.trackStartsLba) parts << QString::number(lba);
  // Whole seconds up to the lead-out counted from 0, so 402 in the example of discId, where the id
  // itself holds 400.
  parts << QString::number(toc.leadOutLba / cd::kSectorsPerSecond);
  return parts.join(' ');
}

int statusOf(const QString& reply) {
  static const QRegularExpression code("^([0-9]{3})( |$)");
  const auto m = code.match(reply.left(reply.indexOf('\n')));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

std::optional<Match> pickMatch(const QString& reply) {
  auto matchOf = [](const QString& line) -> std::optional<Match> {
    const QStringList f = line.trimmed().split(' ');
    if (f.size() < 2 || f[0].isEmpty() || f[1].isEmpty()) return std::nullopt;
    return Match{f[0], f[1], f.mid(2).join(' ')};
  };
  const QStringList lines = replyLines(reply);
  const int status = statusOf(reply);
  if (status == 200) return matchOf(lines[0].mid(4));
  if (status != 210 && status != 211) return std::nullopt;
  // Starts after the status line and stops at the closing dot; a line without both a category and
  // an id is passed over.
  for (int k = 1; k < lines.size() && lines[k] != "."; ++k)
    if (auto m = matchOf(lines[k])) return m;  // the first listed (exact ones when 210)
  return std::nullopt;
}

std::optional<DiscEntry> parseXmcd(const QString& text, int tracks, const QString& category) {
  QMap<QString, QString> fields;  // continuation lines append to their keyword
  for (const QString& line : replyLines(text)) {
    if (line.startsWith('#') || line == ".") continue;
    const int eq = line.indexOf('=');
    if (eq <= 0) continue;
    // Appended untrimmed, since a long value may be split at a space; trimming waits until the
    // pieces are together.
    fields[line.left(eq).trimmed().toUpper()] += line.mid(eq + 1);
  }
  if (!fields.contains("DTITLE")) return std::nullopt;
  DiscEntry e;
  const QString dtitle = fields["DTITLE"].trimmed();
  // Only the first separator splits: "A / B / C" is artist A and album "B / C". Without one, both
  // get the whole text.
  const int slash = dtitle.indexOf(" / ");
  e.artist = slash >= 0 ? dtitle.left(slash).trimmed() : dtitle;
  e.album = slash >= 0 ? dtitle.mid(slash + 3).trimmed() : dtitle;
  const QString year = fields.value("DYEAR").trimmed();
  e.year = year.isEmpty() ? QStringLiteral("0") : year;
  e.genre = fields.value("DGENRE").trimmed();
  if (e.genre.isEmpty()) e.genre = category;
  // The file numbers titles from 0, so track 1 is TTITLE0. Gaps get a default title, which keeps
  // the list exactly as long as the disc has tracks.
  for (int t = 1; t <= tracks; ++t) {
    const QString title = fields.value("TTITLE" + QString::number(t - 1)).trimmed();
    e.titles << (title.isEmpty() ? defaultTitle(t) : title);
  }
  return e;
}

QString toXmcd(const QString& id, const cd::Toc& toc, const DiscEntry& e) {
  // Newlines in a field would start a new keyword line; the store keeps each field on one line.
  auto one = [](QString s) { return s.replace('\r', ' ').replace('\n', ' '); };
  QString out = "# xmcd\n#\n# Track frame offsets:\n";
  for (int32_t lba : toc.trackStartsLba) out += "#\t" + QString::number(lba) + "\n";
  out += "#\n# Disc length: " + QString::number(toc.leadOutLba / cd::kSectorsPerSecond) + " seconds\n#\n";
  out += "DISCID=" + id + "\n";
  out += "DTITLE=" + one(e.artist) + " / " + one(e.album) + "\n";
  // "0" stands for no year and is written empty; parseXmcd turns the empty field back into "0".
  out += "DYEAR=" + (e.year == "0" ? QString() : one(e.year)) + "\n";
  out += "DGENRE=" + one(e.genre) + "\n";
  for (int t = 0; t < e.titles.size(); ++t) out += "TTITLE" + QString::number(t) + "=" + one(e.titles[t]) + "\n";
  return out;
}

QString decodeReply(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  // One bad sequence makes the whole reply be read as Windows-1252; a lone byte 0xE9 then becomes
  // é.
  if (!utf8.hasError()) return text;
  text.clear();
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = uint8_t(c);
    text += b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b);
  }
  return text;
}

}  // namespace discinfo
