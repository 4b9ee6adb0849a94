/*
 * Starts the settings store's folder afresh with arbitrary bytes as its file, then checks that a
 * value written through the store reads back.
 */
#include "fuzz/targets/Readers.h"
#include "fuzz/targets/Scratch.h"
#include "platform/core/SettingsStore.h"

#include <QDir>
#include <QFile>

namespace readerfuzz {

int SettingsJson(const uint8_t* data, size_t size) {
  const QString folder = scratchFolder() + QStringLiteral("/settings");
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  // Replaces even a folder set from outside, which scratchFolder would keep.
  qputenv("SUITE_SETTINGS_DIR", QFile::encodeName(folder));
  // putScratch creates no subfolders, so the folder must exist by now.
  putScratch(QStringLiteral("settings/settings.json"), data, size);
  auto& store = platform::SettingsStore::instance();
  platform::SettingsStore::Value v;
  // The result is ignored because the input may hold no such value.
  store.value(QStringLiteral("SOFTWARE\\Fuzz\\Config"), QStringLiteral("Name"), v);
  // Whatever the file held, the store takes a value and gives it back.
  platform::SettingsStore::Value put;
  put.type = 1;
  put.data = QStringLiteral("x");
  check(store.setValue(QStringLiteral("SOFTWARE\\Fuzz\\Config"), QStringLiteral("Name"), put) ==
        platform::SettingsStore::Status::Ok);
  check(store.value(QStringLiteral("SOFTWARE\\Fuzz\\Config"), QStringLiteral("Name"), v) ==
        platform::SettingsStore::Status::Ok);
  check(v.data == QLatin1String("x"));
  return 0;
}

}  // namespace readerfuzz
