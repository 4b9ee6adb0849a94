#include "shared/effects/PresetStore.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "platform/core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <limits>

namespace editor {

namespace {

// A preset is a few short lines; more than this is not a preset and is not read further.
constexpr qint64 kMaxPresetBytes = 1 << 20;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Walks a line as the number reader does, collecting the characters of the number without blanks.
class NumberScanner {
public:
  explicit NumberScanner(QByteArrayView line) : line_(line) {}

  QByteArray scan() {
    if (peekIs("+-")) take();
    const bool whole = digits();
    bool fraction = false;
    if (peekIs(".")) {
      take();
      fraction = digits();
    }
    if (!whole && !fraction) return {};
    exponent();
    return out_;
  }

private:
  // Skips blanks, then tells whether the next character is one of `set`.
  bool peekIs(const char* set) {
    while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
    return pos_ < line_.size() && std::strchr(set, line_[pos_]) != nullptr;
  }
  void take() { out_ += line_[pos_++]; }
  bool digits() {
    bool any = false;
    while (peekIs("0123456789")) {
      take();
      any = true;
    }
    return any;
  }
  // An exponent counts only when digits follow it; otherwise the number ends before it.
  void exponent() {
    if (!peekIs("eEdD")) return;
    const qsizetype mark = pos_;
    const qsizetype kept = out_.size();
    ++pos_;
    out_ += 'e';
    if (peekIs("+-")) take();
    if (!digits()) {
      pos_ = mark;
      out_.truncate(kept);
    }
  }

  QByteArrayView line_;
  qsizetype pos_ = 0;
  QByteArray out_;
};

}  // namespace

QString effectsPresetFolder(QChar drive, const QString& folderName) {
  return platform::paths::toNative(QString(drive) + ":\\Quorvel_PRO\\Effects\\" + folderName);
}

QByteArray presetLine(int32_t value) {
  QByteArray line = value < 0 ? QByteArray() : QByteArray(" ");
  return line + QByteArray::number(value) + " \r\n";
}

QByteArray presetFileBytes(const std::vector<int32_t>& values) {
  QByteArray bytes;
  for (int32_t v : values) bytes += presetLine(v);
  return bytes;
}

QList<QByteArray> presetFileLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype cr = bytes.indexOf('\r', start);
    if (cr < 0) {
      lines << bytes.mid(start);
      break;
    }
    lines << bytes.mid(start, cr - start);
    start = cr + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

double presetLineNumber(QByteArrayView line) {
  const QByteArray number = NumberScanner(line).scan();
  if (number.isEmpty()) return 0;
  bool ok = false;
  const double v = number.toDouble(&ok);
  // toDouble refuses only what overflows: such a number is out of every range.
  return ok ? v : std::numeric_limits<double>::infinity();
}

std::optional<int32_t> presetLineValue(QByteArrayView line) {
  const double whole = std::nearbyint(presetLineNumber(line));  // halves to even
  if (!(whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return int32_t(whole);
}

bool PresetStore::exists() const { return !folder_.isEmpty() && QFileInfo(folder_).isDir(); }

bool PresetStore::validName(const QString& name) {
  if (name.isEmpty() || name == "." || name == "..") return false;
  for (QChar c : name)
    if (c.unicode() < 32 || QStringView(u"\\/:*?\"<>|").contains(c)) return false;
  return true;
}

QStringList PresetStore::names() const {
  if (!exists()) return {};
  return QDir(folder_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString PresetStore::pathOf(const QString& name) const { return platform::paths::join(folder_, name); }

bool PresetStore::save(const QString& name, const std::vector<int32_t>& values) const {
  if (!validName(name) || !exists()) return false;
  // Written beside the old file and renamed over it: a failed write leaves the old setting.
  return platform::writeFileAtomically(pathOf(name), presetFileBytes(values));
}

std::vector<int32_t> PresetStore::load(const QString& name, int count) const {
  std::vector<int32_t> values;
  if (!validName(name)) return values;
  QFile file;
  if (!platform::openRegularFile(file, pathOf(name))) return values;
  const QList<QByteArray> lines = presetFileLines(file.read(kMaxPresetBytes));
  for (qsizetype k = 0; k < lines.size() && int(values.size()) < count; ++k) {
    const std::optional<int32_t> v = presetLineValue(lines[k]);
    if (!v) break;
    values.push_back(*v);
  }
  return values;
}

bool PresetStore::remove(const QString& name) const {
  if (!validName(name)) return false;
  const QString path = pathOf(name);
  return QFileInfo(path).isFile() && QFile::remove(path);
}

}  // namespace editor
