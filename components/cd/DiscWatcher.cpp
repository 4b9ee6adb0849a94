/*
 * Polls the drives on a worker thread and tells the watcher's own thread about each listed drive
 * whose state differs from the previous look. The first look compares with -1, so it reports every
 * drive it finds. The worker holds mutex_ while comparing and storing states but not while reading
 * discs, so state and poke do not wait for a slow drive.
 */
#include "components/cd/DiscWatcher.h"

#include "components/cd/CdDrives.h"


namespace cd {

DiscWatcher::DiscWatcher(QObject* parent, int intervalMs) : QObject(parent), intervalMs_(intervalMs) {
  worker_ = std::thread([this] { run(); });
}

DiscWatcher::~DiscWatcher() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

int DiscWatcher::state(int drive) const {
  std::lock_guard lock(mutex_);
  return drive >= 0 && size_t(drive) < states_.size() ? states_[size_t(drive)] : -1;
}

void DiscWatcher::poke() {
  {
    std::lock_guard lock(mutex_);
    poked_ = true;
  }
  wake_.notify_all();
}

void DiscWatcher::run() {
  auto& drives = CdDrives::instance();
  std::unique_lock lock(mutex_);
  while (!stop_) {
    lock.unlock();
    std::vector<int> now;
    for (int d = 0, n = drives.count(); d < n; ++d) now.push_back(drives.discState(d));
    lock.lock();
    if (stop_) break;
    for (size_t d = 0; d < now.size(); ++d) {
      const int before = d < states_.size() ? states_[d] : -1;
      if (before == now[d]) continue;
      const int drive = int(d), state = now[d];
      // Queued on this object: dropped when the watcher goes first.
      QMetaObject::invokeMethod(this, [this, drive, state] { emit stateChanged(drive, state); }, Qt::QueuedConnection);
    }
    states_ = now;
    // A poke made during the look has already set poked_, so the wait ends at once and the drives
    // are read again.
    wake_.wait_for(lock, std::chrono::milliseconds(intervalMs_), [this] { return stop_ || poked_; });
    poked_ = false;
  }
}

}  // namespace cd
