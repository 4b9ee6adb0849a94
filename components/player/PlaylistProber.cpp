#include "components/player/PlaylistProber.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace player {

namespace {
constexpr int kProbeNice = 10;
// Probing waits on the disk as much as on the processor: a few more threads than cores keep
// both busy, and a few threads are enough where cores are few.
size_t workerCount(size_t jobs) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min(jobs, std::clamp<size_t>(cores + cores / 2, 2, 12));
}
}  // namespace

PlaylistProber::PlaylistProber(QObject* context, std::function<void()> ready)
    : context_(context), ready_(std::move(ready)), alive_(std::make_shared<int>(0)) {}

PlaylistProber::~PlaylistProber() { cancel(); }

void PlaylistProber::joinAll() {
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void PlaylistProber::cancel() {
  if (stop_) stop_->store(true);
  joinAll();
  stop_.reset();
  jobs_.clear();
  std::lock_guard lock(m_);
  results_.clear();
  delivered_ = 0;
}

void PlaylistProber::start(std::vector<Job> jobs) {
  cancel();
  if (jobs.empty()) return;
  jobs_ = std::move(jobs);
  startWorkers();
}

void PlaylistProber::add(std::vector<Job> jobs) {
  if (jobs.empty()) return;
  // The workers stop after the job each has in hand; the jobs no worker took go on with the new.
  if (stop_) stop_->store(true);
  joinAll();
  std::vector<Job> rest;
  rest.reserve(jobs_.size() + jobs.size());
  for (size_t i = std::min(next_.load(), jobs_.size()); i < jobs_.size(); ++i) rest.push_back(std::move(jobs_[i]));
  for (Job& j : jobs) rest.push_back(std::move(j));
  jobs_ = std::move(rest);
  startWorkers();
}

void PlaylistProber::startWorkers() {
  next_ = 0;
  {
    // Results still waiting to be taken stay; the count is of the new jobs.
    std::lock_guard lock(m_);
    delivered_ = 0;
  }
  stop_ = std::make_shared<std::atomic<bool>>(false);
  const size_t n = workerCount(jobs_.size());
  for (size_t i = 0; i < n; ++i)
    threads_.emplace_back([this, stop = stop_] {
      // Below the window's thread: on a busy machine the window still runs as soon as it has
      // something to do, and the probes take what is left.
      ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), kProbeNice);
      work(stop);
    });
}

void PlaylistProber::work(const std::shared_ptr<std::atomic<bool>>& stop) {
  while (!stop->load(std::memory_order_relaxed)) {
    const size_t i = next_.fetch_add(1);
    if (i >= jobs_.size()) return;
    const Job& job = jobs_[i];
    deliver({job.id, probePlaylistItem(job.path, job.listTitle, job.listMs)});
  }
}

void PlaylistProber::deliver(Result r) {
  std::lock_guard lock(m_);
  results_.push_back(std::move(r));
  ++delivered_;
  if (notified_) return;
  notified_ = true;
  // The prober may be gone by the time the call runs (a new list, the control closing).
  QMetaObject::invokeMethod(
      context_, [this, alive = std::weak_ptr<int>(alive_)] { if (alive.lock()) ready_(); }, Qt::QueuedConnection);
}

std::vector<PlaylistProber::Result> PlaylistProber::take(size_t max) {
  std::vector<Result> out;
  {
    std::lock_guard lock(m_);
    const size_t n = std::min(max, results_.size());
    out.assign(std::make_move_iterator(results_.begin()), std::make_move_iterator(results_.begin() + ptrdiff_t(n)));
    results_.erase(results_.begin(), results_.begin() + ptrdiff_t(n));
    // A later delivery calls again; results left here are the caller's to come back for.
    if (results_.empty()) notified_ = false;
  }
  // Every job delivered and taken: the workers have ended or are about to.
  bool allTaken = false;
  {
    std::lock_guard lock(m_);
    allTaken = results_.empty() && delivered_ == jobs_.size();
  }
  if (allTaken && !threads_.empty()) {
    joinAll();
    jobs_.clear();
    stop_.reset();
  }
  return out;
}

void PlaylistProber::finish() {
  if (threads_.empty()) return;
  work(stop_);
  joinAll();
}

}  // namespace player
