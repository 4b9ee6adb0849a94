// Common ground of the engine: the tag record, text conversion, read-only attribute, genre table.
#include "editor/tools/mdlID3.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>

namespace mdlID3 {

namespace {

// A name's position is its genre number (Blues 0, Rock 17), so entries must not be reordered,
// removed or inserted in the middle. "#" separates them and cannot occur in a name.
const QStringList& genreList() {
  // Built once at the first genre operation (function-local static: thread-safe).
  static const QStringList list = QStringLiteral(
      "Blues#Classic Rock#Country#Dance#Disco#Funk#Grunge#Hip-Hop#Jazz#Metal#"
      "New Age#Oldies#Other#Pop#R&B#Rap#Reggae#Rock#Techno#Industrial#"
      "Alternative#Ska#Death Metal#Pranks#Soundtrack#Euro-Techno#Ambient#Trip-Hop#Vocal#Jazz+Funk#"
      "Fusion#Trance#Classical#Instrumental#Acid#House#Game#Sound Clip#Gospel#Noise#"
      "Alt. Rock#Bass#Soul#Punk#Space#Meditative#Instrumental Pop#Instrumental Rock#Ethnic#Gothic#"
      "Darkwave#Techno-Industrial#Electronic#Pop-Folk#Eurodance#Dream#Southern Rock#Comedy#Cult#"
      "Gangsta#"
      "Top 40#Christian Rap#Pop/Funk#Jungle#Native American#Cabaret#New Wave#Psychadelic#Rave#"
      "Showtunes#"
      "Trailer#Lo-Fi#Tribal#Acid Punk#Acid Jazz#Polka#Retro#Musical#Rock & Roll#Hard Rock#"
      "Folk#Folk-Rock#National Folk#Swing#Fast Fusion#Bebob#Latin#Revival#Celtic#Bluegrass#"
      "Avantgarde#Gothic Rock#Progressive Rock#Psychedelic Rock#Symphonic Rock#Slow Rock#Big Band#"
      "Chorus#Easy Listening#Acoustic#"
      "Humour#Speech#Chanson#Opera#Chamber Music#Sonata#Symphony#Booty Bass#Primus#Porn Groove#"
      "Satire#Slow Jam#Club#Tango#Samba#Folklore#Ballad#Power Ballad#Rhythmic Soul#Freestyle#"
      "Duet#Punk Rock#Drum Solo#A capella#Euro-House#Dance Hall#Goa#Drum & Bass#Club-House#"
      "Hardcore#"
      "Terror#Indie#BritPop#Folk Punk#Polsk Punk#Beat#Christian Gangsta#Heavy Metal#Black Metal#"
      "Crossover#"
      "Contemporary C#Christian Rock#Merengue#Salsa#Thrash Metal#Anime#JPop#SynthPop")
                                        .split(QLatin1Char('#'));
  return list;
}

// Strips only the space character; tabs and line breaks stay, unlike with QString::trimmed.
QString trimSpaces(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == QLatin1Char(' ')) ++a;
  while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
  return s.mid(a, b - a);
}

// Accepts ASCII digits only, which digitsValue relies on when it subtracts '0'. Empty text is not
// a number.
bool isDigits(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Whole-number value of a digit text, saturating (so "99999999999" is simply out of range).
int64_t digitsValue(const QString& s) {
  // The cap applies at every step, so v * 10 stays near 21 billion at most and cannot overflow 64
  // bits however long the text is.
  int64_t v = 0;
  for (QChar c : s) v = std::min<int64_t>(v * 10 + (c.unicode() - '0'), INT32_MAX);
  return v;
}

// The CR/LF convention of the editor's text boxes.
QString toBoxLineBreaks(QString s) {
  // Carriage returns go first, otherwise an existing "\r\n" would turn into "\r\r\n". A lone "\r"
  // simply disappears.
  s.remove(QLatin1Char('\r'));
  s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return s;
}

// Takes two bytes per unit and ignores an odd last byte. Surrogate pairs pass through as two
// units, which is how QString holds them.
QString utf16Text(const uint8_t* b, int64_t count, bool bigEndian, bool stopAtZero) {
  QString out;
  out.reserve(count / 2);
  for (int64_t i = 0; i + 1 < count; i += 2) {
    char16_t u = bigEndian ? char16_t(b[i] << 8 | b[i + 1]) : char16_t(b[i + 1] << 8 | b[i]);
    if (u == 0 && stopAtZero) break;
    out.append(QChar(u));
  }
  return out;
}

// Cutting before decoding works for Latin-1 and UTF-8, where a zero byte is always a real NUL.
// UTF-16 needs its own loop, since a plain "A" already contains a zero byte.
QByteArray nulCut(const uint8_t* b, int64_t count, bool stopAtZero) {
  QByteArray raw(reinterpret_cast<const char*>(b), count);
  if (stopAtZero) {
    qsizetype z = raw.indexOf('\0');
    if (z >= 0) raw.truncate(z);
  }
  return raw;
}

}  // namespace

void ClearTag(ID3Tag& tag) { tag = ID3Tag{}; }

// Adds the owner's write bit and keeps the others, for example 0444 becomes 0644. Failures are not
// reported; openReadWrite looks at the bit again and refuses the file if it is still missing.
void ClearReadOnly(const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  struct stat st {};
  if (::stat(p.constData(), &st) == 0 && (st.st_mode & S_IWUSR) == 0)
    ::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR);
}

// A null pointer, a count of zero or less, or an unknown encoding gives empty text. Every decoded
// result passes through toBoxLineBreaks, so its line ends are always "\r\n".
QString BytesToText(const uint8_t* bytes, int64_t count, int encoding, bool stopAtZero) {
  if (!bytes || count <= 0) return {};
  switch (encoding) {
    case Latin1:
      return toBoxLineBreaks(QString::fromLatin1(nulCut(bytes, count, stopAtZero)));
    case Utf8:
      return toBoxLineBreaks(QString::fromUtf8(nulCut(bytes, count, stopAtZero)));
    case Utf16Bom: {
      // FE FF marks big-endian, FF FE little-endian; without a mark little-endian is assumed.
      if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return toBoxLineBreaks(utf16Text(bytes + 2, count - 2, true, stopAtZero));
      if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return toBoxLineBreaks(utf16Text(bytes + 2, count - 2, false, stopAtZero));
      return toBoxLineBreaks(utf16Text(bytes, count, false, stopAtZero));
    }
    case Utf16BE:
      return toBoxLineBreaks(utf16Text(bytes, count, true, stopAtZero));
    default:
      return {};
  }
}

// Appends to out without clearing it and returns the number of bytes added. A maxLength of 0 or
// less means no limit, and the closing zero comes on top of the limit: 30 with addZero can give 31
// bytes. Characters above 0xFF become '?'.
int TextToBytes(const QString& text, int maxLength, QByteArray& out, bool addZero) {
  int written = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (maxLength > 0 && written >= maxLength) break;
    char32_t cp = text[i].unicode();
    // Skips the second half of a surrogate pair, so one character outside the 16-bit range gives
    // one '?' and not two.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    out.append(cp <= 0xFF ? char(cp) : '?');
    ++written;
  }
  if (addZero) {
    out.append('\0');
    ++written;
  }
  return written;
}

// For U+20AC, Utf16Bom gives FF FE AC 20 and Utf16BE gives 20 AC without a mark. Any encoding not
// listed falls back to Latin-1 with '?' substitutes.
QByteArray EncodeText(const QString& text, int encoding, bool addZero) {
  QByteArray out;
  switch (encoding) {
    case Utf16Bom:
    case Utf16BE: {
      const bool be = encoding == Utf16BE;
      if (!be) out.append("\xFF\xFE", 2);
      for (QChar c : text) {
        const char16_t u = c.unicode();
        const char hi = char(u >> 8), lo = char(u & 0xFF);
        out.append(be ? hi : lo).append(be ? lo : hi);
      }
      // The terminator is as wide as a code unit: two bytes here, one for the single-byte
      // encodings below.
      if (addZero) out.append("\0\0", 2);
      return out;
    }
    case Utf8:
      out = text.toUtf8();
      break;
    default:
      TextToBytes(text, 0, out, false);
  }
  if (addZero) out.append('\0');
  return out;
}

// One character above 0xFF decides for the whole text: "é" (0xE9) still fits Latin-1, "€" (0x20AC)
// does not. Version 0 then gets UTF-16 with a byte order mark, other versions UTF-8.
int ChooseEncoding(const QString& text, int version) {
  for (QChar c : text)
    if (c.unicode() > 0xFF) return version == 0 ? Utf16Bom : Utf8;
  return Latin1;
}

QString GenreName(int number) {
  const QStringList& list = genreList();
  return number >= 0 && number < list.size() ? list[number] : QString();
}

// Compares whole names without regard to case or outer spaces, so " rock " gives 17 and never
// matches "Classic Rock". 255 stands for no match, so callers must test for it before using the
// number as an index.
int GenreIndex(const QString& name) {
  const QString wanted = trimSpaces(name);
  const QStringList& list = genreList();
  for (int i = 0; i < list.size(); ++i)
    if (list[i].compare(wanted, Qt::CaseInsensitive) == 0) return i;
  return 255;
}

// Looks only at the first "(" and the first ")". "(17)Rock" gives "Rock", and with a number in the
// brackets the text after them is dropped. A number outside the list gives empty text, while
// bracketed words other than RX and CR return the whole text unchanged.
QString ParseGenreText(const QString& text) {
  genreList();
  const qsizetype open = text.indexOf(QLatin1Char('('));
  const qsizetype close = text.indexOf(QLatin1Char(')'));
  // No pair, or ")" before "(": the text is a plain name.
  if (open < 0 || close < 0 || close < open) return text;
  const QString inner = text.mid(open + 1, close - open - 1);
  // digitsValue is capped at INT32_MAX, so the cast to int cannot wrap round to a valid genre
  // number.
  if (isDigits(trimSpaces(inner))) return GenreName(int(digitsValue(trimSpaces(inner))));
  if (inner == QLatin1String("RX")) return QStringLiteral("Remix");
  if (inner == QLatin1String("CR")) return QStringLiteral("Cover");
  return text;
}

// Writes the list's spelling, so "rock" becomes "(17)Rock", which ParseGenreText turns back into
// "Rock". A name not in the list is returned as it came.
QString GenreToFrameText(const QString& name) {
  const int n = GenreIndex(name);
  if (n == 255) return name;
  return QStringLiteral("(%1)%2").arg(n).arg(GenreName(n));
}

}  // namespace mdlID3
