// ID3v1 and ID3v1.1: the 128 bytes at the very end of a file, beginning with "TAG".
#include "editor/tools/ID3File.h"
#include "editor/tools/mdlID3.h"

#include <cstring>

namespace mdlID3 {

namespace {

constexpr int64_t kV1Size = 128;

QString trimSpaces(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == QLatin1Char(' ')) ++a;
  while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
  return s.mid(a, b - a);
}

// Offsets count from the "T" of the mark, so 3 is the first byte after "TAG".
QString field(const uint8_t* tag, int offset, int length) {
  return trimSpaces(BytesToText(tag + offset, length, Latin1, true));
}

// ID3v1.1 takes the last two bytes of the 30-byte comment at 97: a zero at 125, then the track
// number at 126. A zero at 126 means there is no track, and the comment is then read at its full
// 30 bytes.
bool isV11(const uint8_t* tag) { return tag[125] == 0 && tag[126] != 0; }

// Track byte: a trimmed text of at most three digits with a value from 1 to 255, else 0.
uint8_t trackByte(const QString& track) {
  const QString t = trimSpaces(track);
  if (t.isEmpty() || t.size() > 3) return 0;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  const int v = t.toInt();
  return v >= 1 && v <= 255 ? uint8_t(v) : 0;
}

// A line break becomes one space (the tag has one line).
QString oneLine(QString comment) {
  // CRLF goes first; otherwise the two single replacements would turn one break into two spaces.
  comment.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  comment.replace(QLatin1Char('\n'), QLatin1Char(' '));
  comment.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return comment;
}

// Copies as many bytes as TextToBytes produced, which must not exceed maxLength or the next field
// is overwritten. No terminator is added; a shorter text is followed by the zeros buildV1 laid
// down.
void put(uint8_t* tag, int offset, const QString& text, int maxLength) {
  QByteArray bytes;
  TextToBytes(text, maxLength, bytes, false);
  std::memcpy(tag + offset, bytes.constData(), size_t(bytes.size()));
}

// Writes the v1.1 layout whatever the track is. With a track of 0 isV11 fails on reading, and the
// 30-byte comment field then ends in two zero bytes.
void buildV1(const ID3Tag& tag, uint8_t* out) {
  std::memset(out, 0, kV1Size);
  std::memcpy(out, "TAG", 3);
  put(out, 33, tag.Artist, 30);
  put(out, 63, tag.Album, 30);
  put(out, 3, tag.Title, 30);
  put(out, 97, oneLine(tag.Comment), 28);
  out[125] = 0;
  out[126] = trackByte(tag.Track);
  out[127] = uint8_t(GenreIndex(tag.Genre));
  put(out, 93, tag.Year, 4);
}

bool endsWithTag(const ID3File& file, int64_t length) {
  char head[3];
  return length >= kV1Size && file.readExact(length - kV1Size, head, 3) &&
         std::memcmp(head, "TAG", 3) == 0;
}

}  // namespace

bool ReadID3v1(const QString& path, ID3Tag& tag) {
  ID3File file;
  if (!file.openRead(path)) return false;
  const int64_t length = file.length();
  uint8_t raw[kV1Size];
  if (length < kV1Size || !file.readExact(length - kV1Size, raw, kV1Size)) return false;
  file.close();
  if (std::memcmp(raw, "TAG", 3) != 0) return false;

  // The record is cleared only after the mark has been checked, so a false return leaves the
  // caller's tag as it was.
  ClearTag(tag);
  tag.Artist = field(raw, 33, 30);
  tag.Album = field(raw, 63, 30);
  tag.Title = field(raw, 3, 30);
  if (isV11(raw)) {
    tag.Comment = field(raw, 97, 28);
    tag.Track = QString::number(raw[126]);
  } else {
    tag.Comment = field(raw, 97, 30);
  }
  tag.Genre = GenreName(raw[127]);
  tag.Year = field(raw, 93, 4);
  return true;
}

bool WriteID3v1(const QString& path, const ID3Tag& tag, bool clearReadOnly) {
  ID3File file;
  if (!file.openReadWrite(path, clearReadOnly)) return false;
  const int64_t length = file.length();
  if (length < 0) return false;
  // This is settled before the write, since it decides the position and also whether a failed
  // write is undone by cutting the file back to its old length.
  const bool overwrite = endsWithTag(file, length);
  const int64_t place = overwrite ? length - kV1Size : length;

  uint8_t raw[kV1Size];
  buildV1(tag, raw);
  if (file.writeAt(place, raw, kV1Size) && file.sync()) return true;
  // An append cut short (full disk) must not leave half a tag behind.
  if (!overwrite) file.setLength(length);
  return false;
}

bool RemoveID3v1(const QString& path, bool clearReadOnly) {
  ID3File file;
  if (!file.openReadWrite(path, clearReadOnly)) return false;
  const int64_t length = file.length();
  // A file too short to hold a tag counts as a failure, while a longer one without a tag counts as
  // success because there is nothing to remove.
  if (length < kV1Size) return false;
  if (!endsWithTag(file, length)) return true;
  return file.setLength(length - kV1Size) && file.sync();
}

}  // namespace mdlID3
