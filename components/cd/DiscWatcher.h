#pragma once
// Watches every drive for disc changes: a worker looks about once a second (and at once after
// poke()) and reports each change as stateChanged(drive, state) on the thread that created the
// watcher: 0 no disc (or an open tray, an unreadable disc), 1 a disc is ready.
#include <QObject>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace cd {

class DiscWatcher : public QObject {
  Q_OBJECT
public:
  explicit DiscWatcher(QObject* parent = nullptr, int intervalMs = 1000);
  ~DiscWatcher() override;

  // The last state seen of a drive (-1 before the first look).
  int state(int drive) const;
  // Looks again now (after a door call, say).
  void poke();

signals:
  void stateChanged(int drive, int state);

private:
  void run();
  int intervalMs_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false, poked_ = false;
  std::vector<int> states_;
  std::thread worker_;
};

}  // namespace cd
