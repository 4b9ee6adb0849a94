#include "components/audio/FileLease.h"

#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace audio {
namespace {

// The kernel reports a lease break with a signal to the thread named as the file's owner. One
// thread of ours takes them all: it keeps the signal blocked and waits for it, so no other
// thread ever runs a handler for it.
struct Leases {
  std::mutex mutex;
  std::condition_variable started;
  std::map<int, std::function<void()>> onBreak;  // by descriptor
  pid_t process = 0;  // whose thread `thread` is (a forked child needs its own)
  pid_t thread = 0;
  int signal = 0;
};

Leases& leases() {
  static Leases* l = new Leases;  // never destroyed: the thread may outlive static destruction
  return *l;
}

// Stands for the lease signal where it is not blocked; it is never expected to run.
void noAction(int, siginfo_t*, void*) {}

void waitForBreaks(Leases& l, int sig) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  {
    std::lock_guard lock(l.mutex);
    l.thread = ::gettid();
  }
  l.started.notify_all();
  for (;;) {
    siginfo_t info{};
    if (::sigwaitinfo(&set, &info) != sig) continue;
    std::function<void()> fn;
    {
      std::lock_guard lock(l.mutex);
      auto it = l.onBreak.find(info.si_fd);
      if (it == l.onBreak.end()) continue;  // given up meanwhile
      fn = std::move(it->second);
      l.onBreak.erase(it);
    }
    fn();
  }
}

// A real-time signal nobody else handles, and the thread that waits for it.
bool ensureThread(Leases& l, std::unique_lock<std::mutex>& lock) {
  if (l.process == ::getpid() && l.thread) return true;
  l.onBreak.clear();
  l.thread = 0;
  if (!l.signal) {
    for (int sig = SIGRTMIN + 4; sig <= SIGRTMAX - 4 && !l.signal; ++sig) {
      struct sigaction old {};
      if (::sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
        continue;
      struct sigaction sa {};
      sa.sa_sigaction = noAction;
      sa.sa_flags = SA_SIGINFO | SA_RESTART;
      sigemptyset(&sa.sa_mask);
      if (::sigaction(sig, &sa, nullptr) == 0) l.signal = sig;
    }
    if (!l.signal) return false;
  }
  l.process = ::getpid();
  std::thread([&l, sig = l.signal] { waitForBreaks(l, sig); }).detach();
  l.started.wait(lock, [&] { return l.thread != 0; });
  return true;
}

}  // namespace

bool takeReadLease(int fd, std::function<void()> onBreak) {
  Leases& l = leases();
  std::unique_lock lock(l.mutex);
  if (!ensureThread(l, lock)) return false;
  f_owner_ex owner{F_OWNER_TID, l.thread};
  if (::fcntl(fd, F_SETOWN_EX, &owner) != 0 || ::fcntl(fd, F_SETSIG, l.signal) != 0) return false;
  l.onBreak[fd] = std::move(onBreak);
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) return true;
  l.onBreak.erase(fd);
  return false;
}

void dropReadLease(int fd) {
  Leases& l = leases();
  std::lock_guard lock(l.mutex);
  l.onBreak.erase(fd);
  ::fcntl(fd, F_SETLEASE, F_UNLCK);
}

}  // namespace audio
