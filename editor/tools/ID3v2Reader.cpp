// ID3v2.2 to 2.4 reading: tags at the start (SEEK chains) or appended before an ID3v1 tag,
// into the tag record or, for the writer, into a list of carried frames in ID3v2.3 form.
#include "editor/tools/ID3File.h"
#include "editor/tools/mdlID3.h"

#include <QHash>

#include <cstring>

namespace mdlID3 {

namespace {

// A SEEK chain longer than this is treated as a loop and cut.
constexpr int kMaxChainedTags = 64;

// At most four bytes fit the result; the callers pass 3 for v2.2 sizes and 4 for the others.
uint32_t bigEndian(const uint8_t* b, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[i];
  return v;
}

QString idText(const uint8_t* b, int n) {
  QString s;
  for (int i = 0; i < n; ++i) s.append(QChar(b[i]));
  return s;
}

bool startsWith(const uint8_t* b, const char* magic) { return std::memcmp(b, magic, 3) == 0; }

// Byte length of an encoded string from `start` (up to `end`) and its terminator width.
int64_t terminatedLength(const uint8_t* b, int64_t start, int64_t end, int encoding, int* width) {
  const bool wide = encoding == Utf16Bom || encoding == Utf16BE;
  *width = wide ? 2 : 1;
  // The wide scan moves by whole characters from the start. In the UTF-16BE bytes 01 00 00 41 the
  // two zeros belong to different characters, so they do not end the string.
  if (wide) {
    for (int64_t i = start; i + 1 < end; i += 2)
      if (b[i] == 0 && b[i + 1] == 0) return i - start;
  } else {
    for (int64_t i = start; i < end; ++i)
      if (b[i] == 0) return i - start;
  }
  *width = 0;
  // Without a terminator the string runs to the end, and the zero width keeps afterDescription
  // from stepping past it.
  return end - start;
}

// Offset of the value after a terminated description that begins at `descStart`.
int64_t afterDescription(const uint8_t* b, int64_t descStart, int64_t length, int encoding) {
  // An unterminated description uses up the rest of the frame, so the result equals length and the
  // value comes out empty.
  int width = 0;
  const int64_t desc = terminatedLength(b, descStart, length, encoding, &width);
  return descStart + desc + width;
}

// IDs that are neither in the table nor handled by name are ignored. When an ID occurs more than
// once in a tag, the last frame decides the field.
void assignField(ID3Tag& tag, const QString& id, const QString& value) {
  static const QHash<QString, QString ID3Tag::*> fields = {
      {"TPE1", &ID3Tag::Artist},    {"TP1", &ID3Tag::Artist},     {"TALB", &ID3Tag::Album},
      {"TAL", &ID3Tag::Album},      {"TIT2", &ID3Tag::Title},     {"TT2", &ID3Tag::Title},
      {"TRCK", &ID3Tag::Track},     {"TRK", &ID3Tag::Track},      {"TYER", &ID3Tag::Year},
      {"TYE", &ID3Tag::Year},       {"COMM", &ID3Tag::Comment},   {"COM", &ID3Tag::Comment},
      {"COM ", &ID3Tag::Comment},   {"TENC", &ID3Tag::Encoder},   {"TEN", &ID3Tag::Encoder},
      {"WXXX", &ID3Tag::URL},       {"WXX", &ID3Tag::URL},        {"TCOP", &ID3Tag::Copyright},
      {"TCR", &ID3Tag::Copyright},  {"TOPE", &ID3Tag::OrigArtist}, {"TOA", &ID3Tag::OrigArtist},
      {"TCOM", &ID3Tag::Composer},  {"TCM", &ID3Tag::Composer}};
  if (id == QLatin1String("TDRC")) {
    // TDRC holds a timestamp such as 2004-05-12, of which the record keeps only the year, 2004.
    tag.Year = value.left(4);
  } else if (id == QLatin1String("TCON") || id == QLatin1String("TCO")) {
    tag.Genre = ParseGenreText(value);
  } else if (auto it = fields.find(id); it != fields.end()) {
    tag.*(it.value()) = value;
  }
}

// Positions in bytes count from the end of the 10-byte tag header. size may shrink when
// unsynchronisation is undone, while declaredSize keeps describing the tag as it lies in the file.
struct TagBody {
  QByteArray bytes;
  int64_t size = 0;  // usable bytes (body, and footer when present)
  int64_t footerLength = 0;
  int version = 0;
  uint8_t flags = 0;
  int64_t declaredSize = 0;  // body + footer as the header says, for SEEK offsets
};

// Reads the body after the header; never more than the file holds, whatever the size field says.
bool readBody(ID3File& file, int64_t offset, const uint8_t* header, TagBody& body) {
  body.version = header[3];
  body.flags = header[5];
  body.declaredSize = DecodeSize(header + 6, true);
  // The size field leaves out the 10-byte footer, which exists only from v2.4 on. Adding it here
  // makes declaredSize reach the true end of the tag.
  if (body.version >= 4 && (body.flags & 0x10)) {
    body.declaredSize += 10;
    body.footerLength = 10;
  }
  // The body buffer is sized from the smaller of the two lengths, so a corrupt size field cannot
  // ask for more memory than the file has bytes.
  const int64_t available = std::max<int64_t>(0, file.length() - offset - 10);
  body.size = std::min(body.declaredSize, available);
  body.bytes = QByteArray(body.size, '\0');
  return file.readZeroFilled(offset + 10, body.bytes.data(), body.size);
}

uint8_t* data(TagBody& body) { return reinterpret_cast<uint8_t*>(body.bytes.data()); }

// The value a SEEK frame leads to, as the offset of the next tag.
int64_t seekTarget(const QString& value, int64_t offset, const TagBody& body) {
  bool ok = false;
  const int64_t n = value.toLongLong(&ok);
  // The frame's number counts from the end of the current tag. With a tag at 0, a declared size of
  // 1000 and a SEEK value of 500, the next tag is at 1510. Text that is no number gives -1, which
  // ends the chain.
  return ok ? n + offset + 10 + body.declaredSize : -1;
}

// Copies the bytes, because the body they point into is gone once the tag has been parsed. The
// frame is upgraded before it is stored, so code using the list can compare v2.3 IDs.
void carry(FrameList* list, const QString& id, const uint8_t* bytes, int64_t count) {
  ID3Frame frame{id, QByteArray(reinterpret_cast<const char*>(bytes), count)};
  UpgradeCarriedFrame(frame);
  list->push_back(std::move(frame));
}

// A v2.2 frame header is 6 bytes: a three-letter ID and a plain three-byte size, with no flags.
// The result is always -1 since v2.2 has no SEEK frame to lead further.
int64_t readFramesV22(TagBody& body, int64_t pos, ID3Tag& tag, FrameList* carryOver) {
  uint8_t* b = data(body);
  const int64_t size = body.size;
  while (pos >= 0 && pos <= size - 6) {
    // An ID of zeros marks the start of the padding.
    if (b[pos] == 0 && b[pos + 1] == 0 && b[pos + 2] == 0) break;
    const QString id = idText(b + pos, 3);
    const int64_t frameSize = bigEndian(b + pos + 3, 3);
    pos += 6;
    // A frame that claims more than the rest of the body ends the walk; the frames before it stay
    // read.
    if (pos > size - frameSize) break;
    QString value;
    if (carryOver) {
      // CRM, the encrypted meta frame of v2.2, has no v2.3 counterpart and is dropped, as are
      // empty frames.
      if (id != QLatin1String("CRM") && frameSize > 0) carry(carryOver, id, b + pos, frameSize);
    } else {
      value = DecodeFrameValue(b + pos, id, frameSize);
    }
    pos += frameSize;
    assignField(tag, id, value);
  }
  return -1;
}

// leading counts the extra bytes between the frame header and its content, which must be stepped
// over before decoding or carrying.
struct FrameFormat {
  bool skipped = false;
  int64_t leading = 0;
  bool unsync = false;
};

// Takes the second of the two frame flag bytes, whose bits differ by version. Compressed or
// encrypted frames are skipped. In v2.4 a group byte adds 1 and a data length adds 4, so a format
// of 0x41 gives 5 leading bytes.
FrameFormat frameFormat(int version, uint8_t format, bool tagUnsync) {
  FrameFormat f;
  if (version == 3) {
    f.skipped = format & 0xC0;
    f.leading = (format & 0x20) ? 1 : 0;
  } else {
    f.skipped = format & 0x0C;
    f.leading = ((format & 0x40) ? 1 : 0) + ((format & 0x01) ? 4 : 0);
    // Stays false for v2.3, where ParseID3v2Tag has already undone unsynchronisation over the
    // whole body; a second pass would remove genuine zero bytes.
    f.unsync = (format & 0x02) || tagUnsync;
  }
  return f;
}

// Walks the 10-byte frame headers of v2.3 and v2.4 and returns the offset a SEEK frame leads to,
// or -1 without one. Damage ends the walk without an error, keeping what was read.
int64_t readFramesV23(TagBody& body, int64_t pos, int64_t offset, ID3Tag& tag,
                      FrameList* carryOver) {
  uint8_t* b = data(body);
  // The footer is part of the body buffer but holds no frames.
  const int64_t end = body.size - body.footerLength;
  int64_t next = -1;
  while (pos >= 0 && pos <= end - 10) {
    const uint8_t* header = b + pos;
    if (std::memcmp(header, "\0\0\0\0", 4) == 0) break;
    const QString id = idText(header, 4);
    int64_t frameSize = DecodeSize(header + 4, body.version == 4);
    pos += 10;
    if (pos > end - frameSize) break;
    // Sizes written plain in a v2.4 tag: the next frame's ID shows which reading is right.
    if (pos + frameSize + 4 <= end && !IsFrameID(b + pos + frameSize)) {
      // The bytes 00 00 01 00 mean 128 as a synchsafe size and 256 as a plain one. If no ID stands
      // 128 bytes on, 256 is taken. In a v2.3 tag both readings are the same, so nothing changes.
      frameSize = bigEndian(header + 4, 4);
      if (pos > end - frameSize) break;
    }
    const FrameFormat f = frameFormat(body.version, header[9], body.flags & 0x80);
    QString value;
    if (!f.skipped) {
      // A frame smaller than its flagged extra bytes is left with a length of zero rather than a
      // negative one.
      const int64_t lead = std::min(f.leading, frameSize);
      int64_t removed = 0;
      if (f.unsync) removed = RemoveUnsync(b + pos + lead, frameSize - lead);
      const int64_t length = frameSize - lead - removed;
      const bool isSeek = id == QLatin1String("SEEK");
      // SEEK is decoded even when frames are being carried, because the chain must still be
      // followed. It is never put in the list: its distance describes the old file layout.
      if (carryOver && !isSeek) {
        if (length > 0) carry(carryOver, id, b + pos + lead, length);
      } else {
        value = DecodeFrameValue(b + pos + lead, id, length);
      }
      if (isSeek) next = seekTarget(value, offset, body);
    }
    // Steps by the stored size, not the shortened length: RemoveUnsync only moves bytes within the
    // frame, so the next header is still where it was.
    pos += frameSize;
    assignField(tag, id, value);
  }
  return next;
}

// Offset of the first frame after an extended header; notes an update tag (v2.4 flag 0x40).
int64_t firstFramePosition(TagBody& body, bool* update) {
  *update = false;
  // The size test covers b[5], the highest byte read below. In v2.2 the flag 0x40 has another
  // meaning, so it is not taken for an extended header.
  if (body.version < 3 || !(body.flags & 0x40) || body.size < 6) return 0;
  const uint8_t* b = data(body);
  // The v2.3 size leaves out its own four bytes while the v2.4 size includes them. A v2.3 size of
  // 6 puts the first frame at 10. A position beyond the body does no harm, as the frame loop then
  // never starts.
  if (body.version == 3) return int64_t(bigEndian(b, 4)) + 4;
  *update = b[5] & 0x40;
  return DecodeSize(b, true);
}

}  // namespace

// A synchsafe size carries 7 bits per byte, so a set top bit proves that the size was written
// plain, whatever the caller wants. The bytes 00 00 02 01 give 257 as synchsafe and 513 as plain.
uint32_t DecodeSize(const uint8_t* bytes, bool synchsafeWanted) {
  const bool topBits = (bytes[0] | bytes[1] | bytes[2] | bytes[3]) & 0x80;
  if (topBits || !synchsafeWanted) return bigEndian(bytes, 4);
  return uint32_t(bytes[0]) << 21 | uint32_t(bytes[1]) << 14 | uint32_t(bytes[2]) << 7 | bytes[3];
}

// Zero bytes are accepted so that padding after the last frame, or a short ID filled up with
// zeros, passes as a proper frame boundary.
bool IsFrameID(const uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) {
    const uint8_t c = bytes[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == 0)) return false;
  }
  return true;
}

// Drops the zero that follows each 0xFF, so FF 00 E0 becomes FF E0. It works in place because the
// write position never overtakes the read position. The result is the number of bytes dropped,
// which the caller must take off its length; the tail keeps stale bytes.
int64_t RemoveUnsync(uint8_t* bytes, int64_t count) {
  int64_t write = 0;
  for (int64_t read = 0; read < count; ++read) {
    bytes[write++] = bytes[read];
    if (bytes[read] == 0xFF && read + 1 < count && bytes[read + 1] == 0x00) ++read;
  }
  return count - write;
}

// Expects the content without frame header or leading bytes. IDs it does not know give an empty
// text.
QString DecodeFrameValue(const uint8_t* bytes, const QString& id, int64_t length) {
  if (length <= 0) return {};
  const int encoding = bytes[0];
  if (id.startsWith(QLatin1Char('T'))) return BytesToText(bytes + 1, length - 1, encoding, true);
  if (id == QLatin1String("COMM") || id == QLatin1String("COM") || id == QLatin1String("COM ")) {
    // A comment starts with one encoding byte and three language bytes, so its description begins
    // at 4.
    if (length < 4) return {};
    const int64_t start = afterDescription(bytes, 4, length, encoding);
    return BytesToText(bytes + start, length - start, encoding, true);
  }
  if (id == QLatin1String("WXXX") || id == QLatin1String("WXX")) {
    // The description is in the frame's encoding; the URL itself is always Latin-1.
    const int64_t start = afterDescription(bytes, 1, length, encoding);
    return BytesToText(bytes + start, length - start, Latin1, true);
  }
  // The number travels as decimal text so that it fits the common return type; seekTarget parses
  // it back.
  if (id == QLatin1String("SEEK") && length >= 4) return QString::number(bigEndian(bytes, 4));
  return {};
}

// An ID missing from the table is returned unchanged. TDOR and TIPL are v2.4 names taken back to
// v2.3; adaptCarried restores them when v2.4 is written.
QString UpgradeFrameID(const QString& id) {
  static const QHash<QString, QString> table = {
      {"UFI", "UFID"}, {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"}, {"TP1", "TPE1"},
      {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"}, {"TCM", "TCOM"}, {"TXT", "TEXT"},
      {"TLA", "TLAN"}, {"TCO", "TCON"}, {"TAL", "TALB"}, {"TPA", "TPOS"}, {"TRK", "TRCK"},
      {"TRC", "TSRC"}, {"TYE", "TYER"}, {"TDA", "TDAT"}, {"TIM", "TIME"}, {"TRD", "TRDA"},
      {"TMT", "TMED"}, {"TFT", "TFLT"}, {"TBP", "TBPM"}, {"TCR", "TCOP"}, {"TPB", "TPUB"},
      {"TEN", "TENC"}, {"TSS", "TSSE"}, {"TOF", "TOFN"}, {"TLE", "TLEN"}, {"TSI", "TSIZ"},
      {"TDY", "TDLY"}, {"TKE", "TKEY"}, {"TOT", "TOAL"}, {"TOA", "TOPE"}, {"TOL", "TOLY"},
      {"TOR", "TORY"}, {"TXX", "TXXX"}, {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"},
      {"WCM", "WCOM"}, {"WCP", "WCOP"}, {"WPB", "WPUB"}, {"WXX", "WXXX"}, {"IPL", "IPLS"},
      {"MCI", "MCDI"}, {"ETC", "ETCO"}, {"MLL", "MLLT"}, {"STC", "SYTC"}, {"ULT", "USLT"},
      {"SLT", "SYLT"}, {"COM", "COMM"}, {"RVA", "RVAD"}, {"EQU", "EQUA"}, {"REV", "RVRB"},
      {"PIC", "APIC"}, {"GEO", "GEOB"}, {"CNT", "PCNT"}, {"POP", "POPM"}, {"BUF", "RBUF"},
      {"CRA", "AENC"}, {"LNK", "LINK"}, {"TDOR", "TORY"}, {"TIPL", "IPLS"}};
  return table.value(id, id);
}

// The branches test the old ID, so the ID itself is replaced last, after the data has been
// reshaped.
void UpgradeCarriedFrame(ID3Frame& frame) {
  QByteArray& d = frame.Data;
  if (frame.ID == QLatin1String("PIC") && d.size() >= 4) {
    // v2.2 pictures name the format in three characters where v2.3 has a zero-terminated MIME
    // type. The bytes after the encoding change from "PNG" to "image/png" and a zero; the picture
    // type and the rest follow untouched. The arrow "-->" marks a link and is kept.
    QString format = QString::fromLatin1(d.mid(1, 3)).section(QChar(0), 0, 0).toUpper();
    QString mime = format == QLatin1String("PNG")   ? QStringLiteral("image/png")
                   : format == QLatin1String("JPG") ? QStringLiteral("image/jpeg")
                   : format == QLatin1String("-->") ? format
                                                    : QLatin1String("image/") + format.toLower();
    d = d.left(1) + mime.toLatin1() + QByteArray(1, '\0') + d.mid(4);
  } else if (frame.ID == QLatin1String("LNK") && d.size() >= 3) {
    // A link names another frame, so that inner ID must grow from three to four bytes too.
    QByteArray linked = UpgradeFrameID(QString::fromLatin1(d.left(3))).toLatin1().leftJustified(4, '\0', true);
    d = linked + d.mid(3);
  } else if (frame.ID == QLatin1String("TDOR") && d.size() >= 1) {
    const int encoding = uint8_t(d[0]);
    const QString text = BytesToText(reinterpret_cast<const uint8_t*>(d.constData()) + 1,
                                     d.size() - 1, encoding, true);
    // TORY holds only a year, so 1999-03-01 is cut to 1999 in the encoding it came in.
    d = d.left(1) + EncodeText(text.left(4), encoding, false);
  }
  frame.ID = UpgradeFrameID(frame.ID);
}

// Length of the whole tag with header and footer, or 0 without a tag. It trusts the size field, so
// it can exceed the file length and callers that cut or overwrite must limit it.
int64_t ID3v2TagLength(ID3File& file, int64_t offset) {
  uint8_t header[10];
  if (!file.readZeroFilled(offset, header, 10) || !startsWith(header, "ID3")) return 0;
  int64_t length = int64_t(DecodeSize(header + 6, true)) + 10;
  if (header[3] >= 4 && (header[5] & 0x10)) length += 10;
  return length;
}

// The caller must have found "ID3" at the offset, since only the version is checked here. Returns
// the offset of the next tag named by SEEK, or -1 when there is none or the tag cannot be read.
int64_t ParseID3v2Tag(ID3File& file, int64_t offset, ID3Tag& tag, FrameList* carryOver) {
  uint8_t header[10];
  if (!file.readZeroFilled(offset, header, 10)) return -1;
  if (header[3] < 2 || header[3] > 4) return -1;
  TagBody body;
  if (!readBody(file, offset, header, body)) return -1;
  // Up to v2.3 unsynchronisation covers the whole body, extended header included, so it must be
  // undone before any position is worked out. In v2.4 it is handled frame by frame.
  if (body.version <= 3 && (body.flags & 0x80)) body.size -= RemoveUnsync(data(body), body.size);

  bool update = false;
  const int64_t first = firstFramePosition(body, &update);
  // An update tag adds to the fields of the tags before it in the chain; any other tag replaces
  // them.
  if (!update) ClearTag(tag);
  if (body.version == 2) return readFramesV22(body, first, tag, carryOver);
  return readFramesV23(body, first, offset, tag, carryOver);
}

// Follows tags from `position` while "ID3" stands there, forward only and a bounded number of times.
bool ReadTagChain(ID3File& file, int64_t position, ID3Tag& tag, FrameList* carryOver) {
  bool found = false;
  for (int n = 0; n < kMaxChainedTags && position >= 0; ++n) {
    uint8_t magic[3];
    if (!file.readZeroFilled(position, magic, 3) || !startsWith(magic, "ID3")) break;
    // Set by the mark alone, so a tag of an unsupported version also counts as found.
    found = true;
    const int64_t next = ParseID3v2Tag(file, position, tag, carryOver);
    if (next <= position) break;
    position = next;
  }
  return found;
}

bool ReadID3v2(const QString& path, ID3Tag& tag) {
  ID3File file;
  if (!file.openRead(path)) return false;
  if (ReadTagChain(file, 0, tag, nullptr)) return true;

  // An appended tag, found through its footer just before any ID3v1 tag.
  const int64_t length = file.length();
  uint8_t probe[10];
  // The footer is the last 10 bytes of an appended tag, with "3DI" in place of "ID3".
  int64_t at = length - 10;
  if (length >= 128 && file.readZeroFilled(length - 128, probe, 3) && startsWith(probe, "TAG"))
    at -= 128;
  at = std::max<int64_t>(at, 0);
  if (!file.readZeroFilled(at, probe, 10) || !startsWith(probe, "3DI")) return false;
  // The footer's size leaves out both header and footer. A footer at 5000 with a size of 990 puts
  // the header at 4000.
  const int64_t start = at - int64_t(DecodeSize(probe + 6, true)) - 10;
  if (start < 0) return false;
  ParseID3v2Tag(file, start, tag, nullptr);
  return true;
}

}  // namespace mdlID3
