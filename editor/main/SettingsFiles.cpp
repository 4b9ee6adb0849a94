/*
 * Turns the recent list and the view settings into file bytes and back. Reading goes through
 * readLinesFile and splitLines; takeLines and parseViewLines then pick the lines up by position,
 * so the writers must put out a line for each entry, even an empty one. fileBytes and
 * viewFileBytes build those bytes, and replaceFile stores bytes under a path.
 */
#include "editor/main/SettingsFiles.h"

#include "editor/main/WorkFolder.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/RegularFile.h"
#include "platform/core/VbError.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace quorvel {

namespace {

const QByteArray kCrLf("\r\n");

// A caption that holds a line break cannot be kept in a one-line-per-entry file without
// shifting the entries after it; it is written as an empty entry.
QByteArray captionLine(const QString& caption) {
  if (caption.contains('\r') || caption.contains('\n')) return kCrLf;
  return caption.toUtf8() + kCrLf;
}

QByteArray truthText(bool b) { return b ? QByteArray("True") : QByteArray("False"); }

}  // namespace

QStringList splitLines(const QByteArray& bytes) {
  QStringList lines;
  QByteArray cur;
  bool open = false;  // a line has started and not ended
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines << QString::fromUtf8(cur);
      cur.clear();
      open = false;
      // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line:
      // "a\r\nb" gives "a" and "b".
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
      open = true;
    }
  }
  // Text after the last line end still counts as a line, so "a\r\nb" does not lose its "b".
  if (open) lines << QString::fromUtf8(cur);
  return lines;
}

LinesFile readLinesFile(const QString& nativePath) {
  LinesFile out;
  try {
    if (!FileExists(nativePath)) return out;
  } catch (const platform::VbError&) {
    out.status = LinesFile::Unreadable;
    return out;
  }
  QFile f;
  if (!platform::openRegularFile(f, nativePath)) {
    out.status = LinesFile::Unreadable;
    return out;
  }
  QByteArray bytes = f.readAll();
  // readAll has no error result of its own, so without this test a read that broke off would pass
  // for a shorter file.
  if (f.error() != QFileDevice::NoError) {
    out.status = LinesFile::Unreadable;
    return out;
  }
  out.status = LinesFile::Read;
  out.lines = splitLines(bytes);
  return out;
}

bool replaceFile(const QString& nativePath, const QByteArray& bytes) {
  return platform::writeFileAtomically(nativePath, bytes);
}

void RecentList::shiftIn(const QString& path) {
  // The oldest entry goes first; starting with entry 0 would spread the new path over all three.
  captions_[2] = captions_[1];
  captions_[1] = captions_[0];
  captions_[0] = path;
}

void RecentList::takeLines(const QStringList& lines) {
  for (int i = 0; i < 3 && i < lines.size(); ++i) captions_[i] = lines[i];
}

QByteArray RecentList::fileBytes() const {
  QByteArray out;
  for (const QString& c : captions_) out += captionLine(c);
  return out;
}

QString wholeNumberText(int64_t v) {
  // The blank stands where a minus sign would; toWholeNumber trims both ends, so " 3 " reads back
  // as 3.
  return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(v < 0 ? -v : v) + " ";
}

QByteArray viewFileBytes(const ViewSettings& v) {
  QByteArray out;
  out += wholeNumberText(v.viewMode).toLatin1() + kCrLf;
  out += truthText(v.horizontalScale) + kCrLf;
  out += truthText(v.verticalScale) + kCrLf;
  out += wholeNumberText(v.horizontalScaleType).toLatin1() + kCrLf;
  out += wholeNumberText(v.verticalScaleType).toLatin1() + kCrLf;
  return out;
}

std::optional<int32_t> toWholeNumber(const QString& line) {
  static const QRegularExpression number(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
  QString t = line.trimmed();
  if (!number.match(t).hasMatch()) return std::nullopt;
  double d = t.toDouble();
  double r = std::nearbyint(d);  // the default rounding mode: half to even
  // Tested before the cast, since converting a double outside the int32_t range is undefined. By
  // now "2.5" has become 2 and "3.5" has become 4, while "1e999" is infinite and gives nothing.
  if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(r);
}

std::optional<bool> toTruth(const QString& line) {
  QString t = line.trimmed();
  if (t.compare("True", Qt::CaseInsensitive) == 0) return true;
  if (t.compare("False", Qt::CaseInsensitive) == 0) return false;
  static const QRegularExpression number(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
  // There is no rounding here: "0.4" is true, although toWholeNumber would turn it into 0.
  if (number.match(t).hasMatch()) return t.toDouble() != 0.0;
  return std::nullopt;
}

ViewSettingsRead parseViewLines(const QStringList& lines) {
  ViewSettingsRead r;
  // A line past the end leaves its member empty, and one that does not convert empties just its
  // own: with "x" as the first line, the other four are still read.
  auto line = [&](int i) { return i < lines.size() ? std::optional<QString>(lines[i]) : std::nullopt; };
  if (auto l = line(0)) r.viewMode = toWholeNumber(*l);
  if (auto l = line(1)) r.horizontalScale = toTruth(*l);
  if (auto l = line(2)) r.verticalScale = toTruth(*l);
  if (auto l = line(3)) r.horizontalScaleType = toWholeNumber(*l);
  if (auto l = line(4)) r.verticalScaleType = toWholeNumber(*l);
  return r;
}

ViewSettingsRead missingViewDefaults() {
  ViewSettingsRead r;
  r.horizontalScale = true;
  r.verticalScale = true;
  r.horizontalScaleType = 3;
  r.verticalScaleType = 3;
  return r;
}

ViewCheck viewCheckFor(int32_t reportedMode) {
  if (reportedMode == 0) return ViewCheck::Wave;
  if (reportedMode == 1) return ViewCheck::Spectral;
  return ViewCheck::Neither;
}

}  // namespace quorvel
