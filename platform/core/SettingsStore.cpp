/*
 * Keeps all settings in one JSON file, as an object of key paths that each hold named type and
 * data pairs. Each public operation passes a callback to modifyLocked or readLocked, which take
 * the lock, load the whole file and run the callback on it. Writers save inside the callback, so
 * the exclusive lock covers the load, the change and the save. Nothing is cached between calls, so
 * a read sees what another program saved last. Paths are normalised and then matched without
 * regard to case.
 */
#include "platform/core/SettingsStore.h"

#include "platform/core/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One value for the process, not one per store; Ok means that no failure is waiting.
SettingsStore::Status g_failNext = SettingsStore::Status::Ok;

// Clears the failure as it hands it out, so exactly one access fails.
bool takeInjectedFailure(SettingsStore::Status& s) {
  if (g_failNext == SettingsStore::Status::Ok) return false;
  s = g_failNext;
  g_failNext = SettingsStore::Status::Ok;
  return true;
}

// Holds an flock on "<store>.lock" for the life of the object; serialises programs side by side.
class FileLock {
public:
  FileLock(const QString& storeFile, bool exclusive) {
    QByteArray p = QFile::encodeName(storeFile + ".lock");
    // The lock sits on a file of its own because save renames a new file over the store: a lock on
    // the store itself would stay with the replaced file, and the next program would lock the new
    // one without waiting.
    fd_ = ::open(p.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock waits until the other holders let go; shared holders do not block each other. A failed
    // lock leaves fd_ at -1, which ok() reports.
    if (fd_ >= 0 && ::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  bool ok() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};

// Case-insensitive lookup that keeps the first writer's spelling.
QString findKey(const QJsonObject& o, const QString& name) {
  for (auto it = o.begin(); it != o.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.key();
  return {};
}

QString normalisePath(QString keyPath) {
  // "/SOFTWARE//AudioSuite/" becomes "SOFTWARE\AudioSuite", so differently written forms of a path
  // meet at the same key.
  keyPath.replace('/', '\\');
  while (keyPath.contains("\\\\")) keyPath.replace("\\\\", "\\");
  while (keyPath.endsWith('\\')) keyPath.chop(1);
  while (keyPath.startsWith('\\')) keyPath.remove(0, 1);
  return keyPath;
}

// Reads the whole store. A file that does not parse is moved aside, never overwritten.
bool load(const QString& file, QJsonObject& root) {
  QFile f;
  // No file yet counts as an empty store: root stays as the caller passed it, and the first write
  // creates the file.
  if (!QFile::exists(file)) return true;
  if (!platform::openRegularFile(f, file)) return false;
  QByteArray bytes = f.readAll();
  f.close();
  if (bytes.trimmed().isEmpty()) return true;
  QJsonParseError err{};
  QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) {
    // The time down to the millisecond keeps an earlier file that was moved aside from sharing the
    // name.
    QString aside = file + ".unreadable-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz");
    QFile::rename(file, aside);
    // The caller goes on with an empty store, and the next write starts a new file.
    return true;
  }
  root = doc.object().value("keys").toObject();
  return true;
}

bool save(const QString& file, const QJsonObject& keys) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QSaveFile out(file);  // temporary file in the same folder, renamed over the store when complete
  if (!out.open(QIODevice::WriteOnly)) return false;
  QJsonObject root;
  root.insert("keys", keys);
  out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
  // commit also fails when an earlier write did, so the result of write needs no check of its own;
  // the old store then stays in place.
  if (!out.commit()) return false;
  ::chmod(QFile::encodeName(file).constData(), 0600);
  return true;
}

}  // namespace

SettingsStore& SettingsStore::instance() {
  // The location may change between tests (environment), so the store follows it.
  static SettingsStore store(defaultLocation());
  if (store.file_ != defaultLocation()) store.file_ = defaultLocation();
  return store;
}

QString SettingsStore::defaultLocation() {
  QString dir = qEnvironmentVariable("SUITE_SETTINGS_DIR");
  if (dir.isEmpty()) {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    dir = base + "/audio-suite";
  }
  return QDir(dir).filePath("settings.json");
}

SettingsStore::SettingsStore(QString filePath) : file_(std::move(filePath)) {}

void SettingsStore::failNextAccess(Status s) { g_failNext = s; }

namespace {

// Runs `change` on the whole store under the exclusive lock and saves the result when it asks to.
template <typename Fn>
SettingsStore::Status modifyLocked(const QString& file, Fn change) {
  SettingsStore::Status injected;
  // Returned before the disk is touched, so an injected failure leaves no folder, lock file or
  // change behind.
  if (takeInjectedFailure(injected)) return injected;
  QString dir = QFileInfo(file).absolutePath();
  if (!QDir().mkpath(dir)) return SettingsStore::Status::CannotOpen;
  ::chmod(QFile::encodeName(dir).constData(), 0700);
  // Held until this function returns, so no other program can save between the load and the save
  // made by the callback.
  FileLock lock(file, true);
  if (!lock.ok()) return SettingsStore::Status::CannotOpen;
  QJsonObject keys;
  if (!load(file, keys)) return SettingsStore::Status::CannotOpen;
  return change(keys);
}

// Runs `look` on the whole store under a shared lock; a store never written holds nothing.
template <typename Fn>
SettingsStore::Status readLocked(const QString& file, Fn look) {
  SettingsStore::Status injected;
  if (takeInjectedFailure(injected)) return injected;
  // Checked before locking, because opening the lock file would create it, and a mere read should
  // leave nothing behind.
  if (!QFileInfo::exists(file)) return SettingsStore::Status::NotFound;
  FileLock lock(file, false);
  if (!lock.ok()) return SettingsStore::Status::CannotOpen;
  QJsonObject keys;
  if (!load(file, keys)) return SettingsStore::Status::CannotOpen;
  return look(static_cast<const QJsonObject&>(keys));
}

}  // namespace

SettingsStore::Status SettingsStore::createKey(const QString& keyPath) {
  return modifyLocked(file_, [&](QJsonObject& keys) {
    QString path = normalisePath(keyPath);
    // An existing key is left alone with its values, and the file is not rewritten.
    if (!findKey(keys, path).isEmpty()) return Status::Ok;
    keys.insert(path, QJsonObject());
    return save(file_, keys) ? Status::Ok : Status::CannotOpen;
  });
}

SettingsStore::Status SettingsStore::setValue(const QString& keyPath, const QString& name, const Value& v) {
  return modifyLocked(file_, [&](QJsonObject& keys) {
    QString path = normalisePath(keyPath);
    QString stored = findKey(keys, path);
    if (stored.isEmpty()) stored = path;
    // Starts from the values already there, since the insert below replaces the whole object of
    // this key.
    QJsonObject values = keys.value(stored).toObject();
    QString storedName = findKey(values, name);
    if (storedName.isEmpty()) storedName = name;
    values.insert(storedName, QJsonObject{{"type", v.type}, {"data", v.data}});
    keys.insert(stored, values);
    return save(file_, keys) ? Status::Ok : Status::CannotWrite;
  });
}

SettingsStore::Status SettingsStore::keyExists(const QString& keyPath) const {
  return readLocked(file_, [&](const QJsonObject& keys) {
    return findKey(keys, normalisePath(keyPath)).isEmpty() ? Status::NotFound : Status::Ok;
  });
}

SettingsStore::Status SettingsStore::value(const QString& keyPath, const QString& name, Value& out) const {
  return readLocked(file_, [&](const QJsonObject& keys) {
    QString stored = findKey(keys, normalisePath(keyPath));
    if (stored.isEmpty()) return Status::NotFound;
    QJsonObject values = keys.value(stored).toObject();
    QString storedName = findKey(values, name);
    if (storedName.isEmpty()) return Status::NotFound;
    QJsonObject entry = values.value(storedName).toObject();
    // An entry without a numeric type reads as String; data that is not a JSON string reads as
    // empty text.
    out.type = entry.value("type").toInt(String);
    out.data = entry.value("data").toString();
    return Status::Ok;
  });
}

}  // namespace platform
