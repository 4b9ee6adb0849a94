/*
 * Reads and writes string settings through the settings store. Both entry points check the three
 * names first, then build the key path the same way, so a saved value is found again under the
 * same names. Problems surface as VbError, with numbers counted from the bases in the header.
 */
#include "shared/MRegistry.h"

#include "platform/core/SettingsStore.h"
#include "platform/core/VbError.h"

namespace MRegistry {

namespace {

using platform::SettingsStore;
using platform::VbError;

// Windows system codes the callers see in the error numbers.
constexpr int kAccessDenied = 5;
constexpr int kWriteFault = 29;

// Names of blanks only count as empty. The first bad one decides the error, in the order
// application, section, key.
void checkNames(const QString& app, const QString& section, const QString& key) {
  if (app.trimmed().isEmpty()) throw VbError(kErrAppNameEmpty, "AppName may not be empty");
  if (section.trimmed().isEmpty()) throw VbError(kErrSectionEmpty, "Section may not be empty");
  if (key.trimmed().isEmpty()) throw VbError(kErrKeyEmpty, "Key may not be empty");
}

// Application and section are trimmed, so " App " and "Main" give SOFTWARE\App\Main. The key name
// is not part of this and goes to the store as passed.
QString keyPath(const QString& app, const QString& section) {
  return "SOFTWARE\\" + app.trimmed() + "\\" + section.trimmed();
}

}  // namespace

void SaveRegString(const QString& AppName, const QString& Section, const QString& Key, const QString& Setting) {
  checkNames(AppName, Section, Key);
  SettingsStore& store = SettingsStore::instance();
  QString path = keyPath(AppName, Section);
  if (store.createKey(path) != SettingsStore::Status::Ok)
    throw VbError(kErrSystem + kAccessDenied, "Could not open/create registry section");
  if (store.setValue(path, Key, {SettingsStore::String, Setting}) != SettingsStore::Status::Ok)
    throw VbError(kErrSystem + kWriteFault, "Could not set key value");
}

QString GetRegString(const QString& AppName, const QString& Section, const QString& Key, const QString& Default) {
  checkNames(AppName, Section, Key);
  SettingsStore& store = SettingsStore::instance();
  QString path = keyPath(AppName, Section);
  // Only a missing path gives Default; another failure to open it raises an error, so it is not
  // mistaken for a setting that was never saved.
  switch (store.keyExists(path)) {
    case SettingsStore::Status::Ok: break;
    case SettingsStore::Status::NotFound: return Default;
    default: throw VbError(kErrSystem + kAccessDenied, "Could not open registry section");
  }
  SettingsStore::Value v;
  // Once the path exists, any failure to read the value gives Default.
  if (store.value(path, Key, v) != SettingsStore::Status::Ok) return Default;
  // The error number carries the type that was found, added to kErrSystem.
  if (v.type != SettingsStore::String) throw VbError(kErrSystem + v.type, "Registry data not a string");
  return v.data;
}

}  // namespace MRegistry
