#pragma once
// File-backed store in place of the machine-wide registry hive.
// Keys are backslash paths ("SOFTWARE\Nolvaric\Quorvel_PRO\Config"), values are named strings
// (or numbers, which a reader must tell apart). Key paths and value names compare
// case-insensitively; the stored case is the first writer's.
// Every write re-reads the file under an exclusive lock and replaces it atomically, so programs
// running side by side lose nothing. The file is readable by its owner only.
#include <QString>
#include <optional>

namespace platform {

class SettingsStore {
public:
  enum class Status { Ok, NotFound, CannotOpen, CannotWrite };
  // Windows-style value types, kept so a reader can refuse a non-string value.
  enum ValueType : int { String = 1, Dword = 4 };
  struct Value {
    int type = String;
    QString data;
  };

  // The store of this user: $SUITE_SETTINGS_DIR/settings.ini, else $XDG_CONFIG_HOME/audio-suite/settings.ini.
  static SettingsStore& instance();
  static QString defaultLocation();

  explicit SettingsStore(QString filePath);
  const QString& filePath() const { return file_; }

  // Creates the key path when missing.
  Status setValue(const QString& keyPath, const QString& name, const Value& value);
  Status createKey(const QString& keyPath);
  // NotFound for a missing key, CannotOpen when the store cannot be read.
  Status keyExists(const QString& keyPath) const;
  // NotFound for a missing key or value.
  Status value(const QString& keyPath, const QString& name, Value& out) const;

  // Test hook: the next write or read fails as if the file system refused it.
  static void failNextAccess(Status s);

private:
  QString file_;
};

}  // namespace platform
