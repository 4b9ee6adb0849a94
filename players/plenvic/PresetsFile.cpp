#include "players/plenvic/PresetsFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "platform/core/RegularFile.h"
#include "platform/core/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>

namespace plenvic {

namespace {

QString atDriveRoot(const QString& name) {
  const QChar drive = platform::paths::driveOf(platform::paths::programFolder());
  return platform::paths::toNative(QString(drive) + QStringLiteral(":\\") + name);
}

// Presets are a few dozen bytes each; anything larger is no presets file.
constexpr qint64 kMaxPresetsBytes = 1024 * 1024;

std::optional<QByteArray> readAll(const QString& path) {
  QByteArray data;
  if (platform::readRegularFile(path, kMaxPresetsBytes, &data) != platform::ReadResult::Ok) return std::nullopt;
  return data;
}

}  // namespace

QString PresetsFile::path() { return atDriveRoot(QStringLiteral("PVX.dat")); }

bool PresetsFile::exists() const { return QFileInfo(path_).isFile(); }

QByteArray PresetsFile::formatRecord(const QString& name, const BandPositions& positions) {
  QByteArray line = '"' + name.toUtf8() + '"';
  for (int p : positions) line += ',' + QByteArray::number(p);
  return line + "\r\n";
}

// Fields end at a comma; blanks before a field are skipped; a field that opens with a double
// quotation mark runs to the next one.
std::optional<PresetRecord> PresetsFile::parseRecord(const QString& line) {
  QStringList fields;
  int i = 0;
  const int n = int(line.size());
  while (i <= n) {
    while (i < n && line[i] == QLatin1Char(' ')) ++i;
    QString field;
    if (i < n && line[i] == QLatin1Char('"')) {
      const int close = int(line.indexOf(QLatin1Char('"'), i + 1));
      if (close < 0) return std::nullopt;
      field = line.mid(i + 1, close - i - 1);
      i = close + 1;
      while (i < n && line[i] == QLatin1Char(' ')) ++i;
      if (i < n && line[i] != QLatin1Char(',')) return std::nullopt;
    } else {
      const int comma = int(line.indexOf(QLatin1Char(','), i));
      field = line.mid(i, (comma < 0 ? n : comma) - i).trimmed();
      i = comma < 0 ? n : comma;
    }
    fields << field;
    if (i >= n) break;
    ++i;  // the comma
  }
  if (fields.size() != 8) return std::nullopt;
  PresetRecord r;
  r.name = fields[0];
  for (int k = 0; k < 7; ++k) {
    bool ok = false;
    const int v = fields[k + 1].toInt(&ok);
    if (!ok) return std::nullopt;
    r.positions[size_t(k)] = std::clamp(v, -15, 15);
  }
  return r;
}

std::vector<PresetRecord> PresetsFile::records() const {
  std::vector<PresetRecord> out;
  const auto data = readAll(path_);
  if (!data) return out;
  for (const QByteArray& raw : platform::text::splitLines(*data))
    if (auto r = parseRecord(platform::text::decode8Bit(raw))) out.push_back(*r);
  return out;
}

bool PresetsFile::append(const QString& name, const BandPositions& positions) const {
  QByteArray text;
  if (QFileInfo::exists(path_)) {
    const auto old = readAll(path_);
    if (!old) return false;
    text = *old;
    if (!text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r')) text += "\r\n";
  }
  text += formatRecord(name, positions);
  QSaveFile f(path_);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.commit();
}

bool PresetsFile::remove(const QString& name) const {
  // A file that cannot be read is not replaced by what little could be kept of it.
  const auto data = readAll(path_);
  if (!data) return false;
  QByteArray kept;
  for (const QByteArray& raw : platform::text::splitLines(*data)) {
    const auto r = parseRecord(platform::text::decode8Bit(raw));
    if (r && r->name == name) continue;
    kept += raw + "\r\n";
  }
  // A noted temporary renamed over the file: never a moment without presets, and a kill leaves
  // nothing the next start misses (a fixed TEMP.dat would stay, and two players would share it).
  return platform::writeFileAtomically(path_, kept);
}

}  // namespace plenvic
