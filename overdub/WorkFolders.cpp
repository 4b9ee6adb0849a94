/*
 * Claims a set of work folders for this run by holding a lock file, and empties and removes the
 * set at the end. create tries the sets in turn and keeps the first whose lock it gets; the folder
 * paths derive from base_, so they follow the set chosen. removeAll deletes the files while the
 * lock is still held, so no other instance can claim the set meanwhile.
 */
#include "overdub/WorkFolders.h"

#include "platform/core/Paths.h"

#include <QDir>
#include <QLockFile>

namespace overdub {

namespace {

const char* const kNames[3] = {"Prundle", "Prundle2", "Prundle3"};
// More instances than this at once are not expected; past it the last set is shared.
constexpr int kSets = 64;

QString setBase(int n) {
  const QString scratch = platform::paths::scratchFolder();
  return n == 0 ? scratch : platform::paths::join(scratch, QStringLiteral("Prundle-%1").arg(n));
}

// An empty pattern list matches every file. Subfolders are neither entered nor removed.
void deleteFiles(const QString& folder, const QStringList& patterns) {
  QDir dir(folder);
  if (!dir.exists()) return;
  for (const QString& f : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) dir.remove(f);
}

}  // namespace

WorkFolders::WorkFolders() : base_(setBase(0)) {}
// Defined here, where QLockFile is a complete type, as the unique_ptr needs to delete it.
WorkFolders::~WorkFolders() = default;

QString WorkFolders::folder(int i) const {
  return QDir(base_).filePath(QString::fromLatin1(kNames[i])) + QLatin1Char('/');
}

bool WorkFolders::create() {
  for (int n = 0; n < kSets; ++n) {
    const QString base = setBase(n);
    if (!QDir().mkpath(base)) break;
    auto lock = std::make_unique<QLockFile>(QDir(base).filePath(QStringLiteral("Prundle.lock")));
    lock->setStaleLockTime(0);  // only a live process holds a set
    if (!lock->tryLock(0)) continue;
    base_ = base;
    lock_ = std::move(lock);
    for (int i = 0; i < 3; ++i) QDir().mkpath(folder(i));
    return true;
  }
  base_ = setBase(0);
  return false;
}

void WorkFolders::removeAll() {
  for (int i = 0; i < 3; ++i) deleteFiles(folder(i), {});
  for (int i = 0; i < 3; ++i) QDir().rmdir(folder(i));
  if (!lock_) return;
  lock_->unlock();
  lock_.reset();
  // Set 0's base is the scratch folder itself and stays. For another set the lock file must be
  // gone first, as rmdir removes only an empty folder.
  if (base_ != setBase(0)) QDir().rmdir(base_);
}

void WorkFolders::purgeWav(const QString& folder) { deleteFiles(folder, {QStringLiteral("*.wav")}); }

}  // namespace overdub
