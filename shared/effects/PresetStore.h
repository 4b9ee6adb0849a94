#pragma once
// Named effect settings: one file per name in a folder below the work folder's Effects folder,
// no extension, one line per slider in slider order. A line is the value as decimal text with a
// space (0 or more) or a minus sign before it and a space after it, ended by CR LF:
// " 50 \r\n 30 \r\n-40 \r\n". The editor's effect and filter dialogs all keep their settings so.
#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace editor {

// The preset folder `drive` + ":\Quorvel_PRO\Effects\" + `folderName`, as a native path.
QString effectsPresetFolder(QChar drive, const QString& folderName);

// One line of a preset file, CR LF included.
QByteArray presetLine(int32_t value);
// The whole file for these values.
QByteArray presetFileBytes(const std::vector<int32_t>& values);

// The lines of a preset file: a CR ends a line and a LF right after it belongs to that end; a LF
// alone does not end a line. Text after the last CR is a last line.
QList<QByteArray> presetFileLines(const QByteArray& bytes);
// The number at the start of a line: blanks, tabs and line feeds are skipped wherever they stand,
// then an optional sign, digits, an optional fraction and exponent; reading stops at the first
// character that cannot continue the number. 0 when the line holds none.
double presetLineNumber(QByteArrayView line);
// That number made whole (nearest, halves to even); nothing when it lies outside 32 bits.
std::optional<int32_t> presetLineValue(QByteArrayView line);

class PresetStore {
public:
  explicit PresetStore(QString nativeFolder) : folder_(std::move(nativeFolder)) {}
  const QString& folder() const { return folder_; }
  bool exists() const;

  // A name a file can carry: not empty, none of \ / : * ? " < > | or control characters, and
  // not "." or "..". Anything else is kept exactly as typed.
  static bool validName(const QString& name);

  // The settings of the folder by name (case folded for the order), hidden files left out;
  // empty when the folder is missing.
  QStringList names() const;
  // Writes (or replaces without asking) the setting `name`. The folder is never created.
  // False, and nothing changed, for an invalid name, a missing folder or a failed write.
  bool save(const QString& name, const std::vector<int32_t>& values) const;
  // The values of the first `count` lines of the setting. Reading stops early, keeping what it
  // had, when the file cannot be opened or a value lies outside 32 bits; a shorter file gives
  // fewer values.
  std::vector<int32_t> load(const QString& name, int count) const;
  // Deletes the setting; false when it could not be deleted (or was not there).
  bool remove(const QString& name) const;

private:
  QString pathOf(const QString& name) const;
  QString folder_;
};

}  // namespace editor
