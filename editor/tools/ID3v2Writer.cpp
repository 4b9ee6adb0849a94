// ID3v2.3 and 2.4 writing at the start of a file, and removal. The old tag's place is reused when
// the new frames fit (only the tag bytes are written); otherwise the file is rewritten safely.
#include "editor/tools/ID3File.h"
#include "editor/tools/mdlID3.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace mdlID3 {

namespace {

constexpr int64_t kMaxTagBody = 0x0FFFFFFF;  // what a synchsafe size can hold

// A text of spaces alone counts as empty, and its frame is then neither measured nor written.
bool trimmedEmpty(const QString& text) {
  for (QChar c : text)
    if (c != QLatin1Char(' ')) return false;
  return true;
}

// URLs are Latin-1 in the frame; what Latin-1 cannot hold is percent-encoded as UTF-8.
QByteArray urlBytes(const QString& url) {
  QByteArray out;
  for (qsizetype i = 0; i < url.size(); ++i) {
    const QChar c = url[i];
    if (c.unicode() <= 0xFF) {
      out.append(char(c.unicode()));
      continue;
    }
    // A surrogate pair is converted as one character, since half a pair has no valid UTF-8 form.
    // The euro sign becomes %E2%82%AC, and U+1F600, which takes two units, becomes %F0%9F%98%80.
    qsizetype n = (c.isHighSurrogate() && i + 1 < url.size()) ? 2 : 1;
    out.append(url.mid(i, n).toUtf8().toPercentEncoding());
    i += n - 1;
  }
  return out;
}

QByteArray recordBody(const QString& id, const QString& text, int version) {
  QByteArray body;
  if (id == QLatin1String("WXXX")) {
    // The two leading zeros are the Latin-1 encoding byte and an empty, terminated description.
    body.append('\0').append('\0').append(urlBytes(text)).append('\0');
    return body;
  }
  const int encoding = ChooseEncoding(text, version);
  body.append(char(encoding));
  // A comment needs a language and a description before its text. The empty description is written
  // in the same encoding, so its terminator has the width readers expect.
  if (id == QLatin1String("COMM")) body.append("eng", 3).append(EncodeText(QString(), encoding, true));
  body.append(EncodeText(text, encoding, true));
  return body;
}

bool isRecordFrameID(const QString& id) {
  return id.startsWith(QLatin1Char('T')) || id == QLatin1String("COMM") ||
         id == QLatin1String("WXXX");
}

// Version 0 stands for v2.3 with plain frame sizes, any other for v2.4 with synchsafe ones. The
// flags are written as zero, which holds because the reader already removed group bytes, data
// lengths and unsynchronisation from carried frames.
void putFrameHeader(QByteArray& out, const QString& id, int64_t size, int version) {
  QByteArray name = id.left(4).toLatin1().leftJustified(4, '\0', true);
  uint8_t sizeBytes[4];
  EncodeSize(uint32_t(size), version != 0, sizeBytes);
  out.append(name).append(reinterpret_cast<const char*>(sizeBytes), 4).append("\0\0", 2);
}

// Both the size count in WriteID3v2 and buildTag go through this list, which keeps them in step.
// An ID added here must also go into IsCarryOverID, or the old frame would be carried along beside
// the new one.
std::vector<std::pair<QString, QString>> recordFrames(const ID3Tag& tag, int version) {
  return {{"TPE1", tag.Artist},    {"TALB", tag.Album},
          {"TIT2", tag.Title},     {version == 0 ? "TYER" : "TDRC", tag.Year},
          {"TCON", tag.Genre},     {"COMM", tag.Comment},
          {"TRCK", tag.Track},     {"TENC", tag.Encoder},
          {"WXXX", tag.URL},       {"TCOP", tag.Copyright},
          {"TCOM", tag.Composer},  {"TOPE", tag.OrigArtist}};
}

// The old tags' frames other than those the record writes, in their old order.
FrameList carriedFrames(ID3File& file, bool clearOld, int64_t oldLength) {
  FrameList frames;
  if (oldLength > 0 && !clearOld) {
    ID3Tag scratch;
    ReadTagChain(file, 0, scratch, &frames);
  }
  // The list already holds upgraded IDs, so a v2.2 TT2 is recognised as TIT2 and dropped here.
  std::erase_if(frames, [](const ID3Frame& f) { return !IsCarryOverID(f.ID); });
  return frames;
}

// length is the full tag with header and padding and must be at least what the frames take; the
// zeros appended last fill the difference.
QByteArray buildTag(const ID3Tag& tag, FrameList& carried, int version, int64_t length) {
  QByteArray out;
  out.append("ID3", 3).append(char(version == 0 ? 3 : 4)).append('\0').append('\0');
  uint8_t sizeBytes[4];
  // The tag's own size is synchsafe in both versions and leaves out the 10 header bytes.
  EncodeSize(uint32_t(length - 10), true, sizeBytes);
  out.append(reinterpret_cast<const char*>(sizeBytes), 4);
  for (const auto& [id, text] : recordFrames(tag, version)) PutRecordFrame(out, id, text, version);
  for (ID3Frame& frame : carried) PutCarriedFrame(out, frame, version);
  out.append(QByteArray(length - out.size(), '\0'));
  return out;
}

// UTF-8 strings (separated or ended by one zero byte) as UTF-16 strings with their marks.
QByteArray utf8ToUtf16(const QByteArray& utf8) {
  const QList<QByteArray> parts = utf8.split('\0');
  QByteArray out;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append("\0\0", 2);
    // A final zero byte leaves an empty last part: "a" and a zero give one marked string and its
    // terminator, with no stray mark after it. The test on i lets a wholly empty text still get
    // its mark.
    if (i + 1 == parts.size() && parts[i].isEmpty() && i > 0) break;
    out.append(EncodeText(QString::fromUtf8(parts[i]), Utf16Bom, false));
  }
  return out;
}

// ID3v2.3 has no UTF-8: carried text, comment and picture frames from a v2.4 tag that use it are
// re-encoded as UTF-16; other frames keep their bytes.
void downgradeUtf8(ID3Frame& frame) {
  QByteArray& d = frame.Data;
  if (d.isEmpty() || d[0] != char(Utf8)) return;
  const QString& id = frame.ID;
  if (id.startsWith(QLatin1Char('T'))) {
    d = QByteArray(1, char(Utf16Bom)) + utf8ToUtf16(d.mid(1));
  } else if ((id == QLatin1String("COMM") || id == QLatin1String("USLT")) && d.size() >= 4) {
    d = QByteArray(1, char(Utf16Bom)) + d.mid(1, 3) + utf8ToUtf16(d.mid(4));
  } else if (id == QLatin1String("APIC")) {
    const qsizetype mimeEnd = d.indexOf('\0', 1);
    // The search starts behind the picture type byte, which may itself be zero. With "image/png"
    // the MIME type ends at 10, the type is at 11 and the description starts at 12.
    const qsizetype descEnd = mimeEnd < 0 ? -1 : d.indexOf('\0', mimeEnd + 2);
    if (descEnd < 0) return;
    d = QByteArray(1, char(Utf16Bom)) + d.mid(1, mimeEnd + 1) +
        utf8ToUtf16(d.mid(mimeEnd + 2, descEnd - mimeEnd - 1)) + d.mid(descEnd + 1);
  }
}

// The form a carried frame takes in the version written.
void adaptCarried(ID3Frame& frame, int version) {
  // Running this twice changes nothing more: the renamed IDs no longer match, and re-encoded data
  // no longer begins with the UTF-8 byte. WriteID3v2 relies on that, as PutCarriedFrame calls it
  // again.
  if (version == 1 && frame.ID == QLatin1String("TORY")) frame.ID = QStringLiteral("TDOR");
  if (version == 1 && frame.ID == QLatin1String("IPLS")) frame.ID = QStringLiteral("TIPL");
  if (version == 0) downgradeUtf8(frame);
}

}  // namespace

// The value 257 becomes 00 00 02 01 as synchsafe and 00 00 01 01 as plain. Synchsafe drops bits
// above the 28th, so larger values must be refused beforehand.
void EncodeSize(uint32_t value, bool synchsafe, uint8_t* address) {
  for (int i = 0; i < 4; ++i) {
    const int shift = synchsafe ? 21 - 7 * i : 24 - 8 * i;
    address[i] = uint8_t((value >> shift) & (synchsafe ? 0x7F : 0xFF));
  }
}

bool IsCarryOverID(const QString& id) {
  static const QStringList record = {"TALB", "TPE1", "TIT2", "TDRC", "TYER", "TCON", "COMM",
                                     "TENC", "TRCK", "WXXX", "TCOP", "TOPE", "TCOM"};
  return !record.contains(id);
}

// Builds the real body just to measure it, with the same skip test as PutRecordFrame, so both
// always agree.
int64_t RecordFrameSize(const QString& id, const QString& text, bool withHeader, int version) {
  if (trimmedEmpty(text) || !isRecordFrameID(id)) return 0;
  return recordBody(id, text, version).size() + (withHeader ? 10 : 0);
}

int64_t PutRecordFrame(QByteArray& out, const QString& id, const QString& text, int version) {
  if (trimmedEmpty(text) || !isRecordFrameID(id)) return 0;
  const QByteArray body = recordBody(id, text, version);
  putFrameHeader(out, id, body.size(), version);
  out.append(body);
  return body.size() + 10;
}

int64_t PutCarriedFrame(QByteArray& out, ID3Frame& frame, int version) {
  adaptCarried(frame, version);
  putFrameHeader(out, frame.ID, frame.Size(), version);
  out.append(frame.Data);
  return frame.Size() + 10;
}

// A tag that still fits keeps its length, so it never shrinks. A new one is a multiple of 2048
// plus 10, with at least 1035 bytes spare for later edits: 3000 needed gives 4106, and 3500 gives
// 6154.
int64_t PaddedTagLength(int64_t needed, int64_t oldLength) {
  if (needed <= oldLength) return oldLength;
  const int64_t blocks = needed / 2048;
  return 2048 * blocks + (needed % 2048 < 1024 ? 2048 : 4096) + 10;
}

bool WriteID3v2(const QString& path, const ID3Tag& tag, int version, bool clearOld,
                bool clearReadOnly, void* buffer, int64_t bufferSize) {
  ID3File file;
  if (!file.openReadWrite(path, clearReadOnly)) return false;
  const int64_t fileLength = file.length();
  if (fileLength < 0) return false;
  // A size field running past the end of the file claims no more than the file holds.
  const int64_t oldLength = std::min(ID3v2TagLength(file, 0), fileLength);
  // The old frames are read into memory before anything is written, as the new tag may go over the
  // same bytes.
  FrameList carried = carriedFrames(file, clearOld, oldLength);

  ID3Tag record = tag;
  // Converted before measuring, because the counted text must be the one that is written.
  record.Genre = GenreToFrameText(tag.Genre);
  int64_t needed = 10;
  for (const auto& [id, text] : recordFrames(record, version))
    needed += RecordFrameSize(id, text, true, version);
  for (ID3Frame& frame : carried) {
    // Adapted before it is counted, since turning UTF-8 into UTF-16 changes the frame's size.
    adaptCarried(frame, version);
    needed += frame.Size() + 10;
  }

  const int64_t length = PaddedTagLength(needed, oldLength);
  if (length - 10 > kMaxTagBody) return false;
  const QByteArray bytes = buildTag(record, carried, version, length);
  // The lengths are equal only when the new frames fit into the old tag. The audio then stays
  // where it is, and only the tag is written.
  if (length == oldLength) return file.writeAt(0, bytes.constData(), length) && file.sync();
  return file.replaceWith(bytes, oldLength, buffer, bufferSize);
}

bool RemoveID3v2(const QString& path, bool clearReadOnly, void* buffer, int64_t bufferSize) {
  ID3File file;
  if (!file.openReadWrite(path, clearReadOnly)) return false;
  const int64_t fileLength = file.length();
  if (fileLength < 0) return false;
  const int64_t tagLength = std::min(ID3v2TagLength(file, 0), fileLength);
  if (tagLength <= 0) return true;
  // An empty replacement for the first tagLength bytes moves the audio to the start of the file.
  return file.replaceWith(QByteArray(), tagLength, buffer, bufferSize);
}

}  // namespace mdlID3
