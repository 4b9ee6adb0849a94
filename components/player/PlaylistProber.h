#pragma once
// Probing a loaded list's entries (title tag, length) on worker threads, several at once: a list
// of thousands of files fills in while the window goes on answering. Results are handed back in
// batches on the thread that made the prober.
#include "components/player/Playlist.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace player {

class PlaylistProber {
public:
  struct Job {
    uint64_t id = 0;
    QString path, listTitle;
    int64_t listMs = -1;
  };
  struct Result {
    uint64_t id = 0;
    PlaylistItem item;
  };

  // `ready` runs on `context`'s thread whenever results wait to be taken.
  PlaylistProber(QObject* context, std::function<void()> ready);
  ~PlaylistProber();

  // Probes `jobs`; what an earlier start had not handed back is dropped.
  void start(std::vector<Job> jobs);
  // Probes `jobs` too, after those still waiting; nothing is dropped.
  void add(std::vector<Job> jobs);
  void cancel();
  // Up to `max` results, in the order they came.
  std::vector<Result> take(size_t max);
  // Probes what is left on the calling thread too, and returns once every job has a result.
  void finish();

private:
  void work(const std::shared_ptr<std::atomic<bool>>& stop);
  void startWorkers();
  void deliver(Result r);
  void joinAll();

  QObject* context_;
  std::function<void()> ready_;
  std::vector<Job> jobs_;
  std::atomic<size_t> next_{0};
  std::shared_ptr<std::atomic<bool>> stop_;
  std::vector<std::thread> threads_;
  std::mutex m_;
  std::vector<Result> results_;
  size_t delivered_ = 0;
  bool notified_ = false;
  std::shared_ptr<int> alive_;
};

}  // namespace player
