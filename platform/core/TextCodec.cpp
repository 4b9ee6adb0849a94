/*
 * Splits file content into raw lines first and picks the encoding for each line afterwards, so one
 * old line does not spoil the UTF-8 lines around it. Splitting bytes is sound because CR and LF
 * never occur inside a multi-byte UTF-8 character.
 */
#include "platform/core/TextCodec.h"

#include <QStringDecoder>

namespace platform::text {

namespace {
// 0x80..0x9F are where Windows-1252 differs from Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
}  // namespace

QChar cp1252(unsigned char b) {
  // Byte 0x80 takes entry 0 and gives U+20AC, the euro sign; bytes with no character there give
  // U+FFFD.
  if (b >= 0x80 && b < 0xA0) return QChar(kCp1252High[b - 0x80]);
  return QChar(b);
}

QString decode8Bit(const QByteArray& data, bool keepMark) {
  QStringDecoder utf8(QStringDecoder::Utf8, keepMark ? QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom
                                                     : QStringDecoder::Flag::Stateless);
  QString s = utf8(data);
  // One invalid sequence sends the whole input through the Windows-1252 table, including parts
  // that were valid UTF-8.
  if (!utf8.hasError()) return s;
  QString out;
  out.reserve(data.size());
  for (char c : data) out += cp1252(static_cast<unsigned char>(c));
  return out;
}

QList<QByteArray> splitLines(const QByteArray& data) {
  QList<QByteArray> lines;
  qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  const qsizetype n = data.size();
  for (qsizetype i = start; i < n; ++i) {
    if (data[i] != '\r' && data[i] != '\n') continue;
    lines << data.mid(start, i - start);
    // Skips the LF of a CR LF pair, which would otherwise add an empty line.
    if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines << data.mid(start);
  return lines;
}

QStringList decodeLines(const QByteArray& data, bool keepMarks) {
  QStringList lines;
  for (const QByteArray& line : splitLines(data)) lines << decode8Bit(line, keepMarks);
  return lines;
}

}  // namespace platform::text
