// Starts a program on the X display and reports when its first window is mapped, then how much CPU
// it uses while it rests for a while with that window shown.
// Output: "first_window_s <seconds from exec to the map>" and, with --rest, "rest_cpu_s <CPU
// seconds of the process over the rest>". The program is ended with SIGTERM (then SIGKILL).
// usage: bench_first_window [--rest SECONDS] [--settle SECONDS] -- program [args...]
#include <X11/Xlib.h>

#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// utime + stime of the process and its ended children, in seconds.
double cpuSecondsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / double(sysconf(_SC_CLK_TCK));
}

void end(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  double rest = 0, settle = 2;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--rest") == 0 && i + 1 < argc) rest = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc) settle = std::atof(argv[++i]);
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr, "usage: %s [--rest S] [--settle S] -- program [args...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[i + 1], argv + i + 1);
    _exit(127);
  }
  const int fd = ConnectionNumber(display);
  double shown = -1;
  while (shown < 0 && Clock::now() - start < std::chrono::seconds(30)) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && !e.xmap.override_redirect) {
        shown = std::chrono::duration<double>(Clock::now() - start).count();
        break;
      }
    }
    if (shown >= 0) break;
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 100);
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "%s ended before it showed a window\n", argv[i + 1]);
      return 1;
    }
  }
  if (shown < 0) {
    std::fprintf(stderr, "%s showed no window within 30 s\n", argv[i + 1]);
    end(pid);
    return 1;
  }
  std::printf("first_window_s %.4f\n", shown);
  if (rest > 0) {
    // The program settles first: what it deferred past its first paint runs now.
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const double before = cpuSecondsOf(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    const double after = cpuSecondsOf(pid);
    std::printf("rest_cpu_s %.3f\n", after - before);
  }
  std::fflush(stdout);
  end(pid);
  XCloseDisplay(display);
  return 0;
}
