/*
 * Runs timer controls from one of two clocks: a QTimer per control, or a shared simulated time
 * that moves only in advance(). Creating the control enters it in the live list and unloading
 * takes it out; changes to the interval or the enabled state go through rearm(), which sets up
 * whichever clock is in force. Both clocks end in fire(), which checks the state again before it
 * raises Tick.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Form.h"
#include "platform/ui/Internal.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {
bool g_testClock = false;
int64_t g_now = 0;
std::vector<Timer*>& liveTimers() {
  static std::vector<Timer*> v;
  return v;
}
}  // namespace

Timer::Timer(Form* form, const QString& name, int index) : Control(form, name, index) {}

Timer::~Timer() {
  auto& v = liveTimers();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

QWidget* Timer::createWidget(QWidget*) {
  // A reload starts from these defaults, whatever was set before the unload.
  interval_ = 0;
  enabled_ = true;
  live_ = true;
  liveTimers().push_back(this);
  qt_ = std::make_unique<QTimer>();
  QObject::connect(qt_.get(), &QTimer::timeout, context(), [this] { fire(); });
  rearm();
  return nullptr;
}

void Timer::onUnload() {
  live_ = false;
  qt_.reset();
  auto& v = liveTimers();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Timer::rearm() {
  bool run = live_ && enabled_ && interval_ > 0;
  if (g_testClock) {
    if (qt_) qt_->stop();
    // Set even for a stopped timer, since advance() skips those that are disabled or have no
    // interval.
    due_ = g_now + interval_;
    return;
  }
  if (!qt_) return;
  if (run) qt_->start(interval_);  // restarting counts the interval again, as the desktop timer does
  else qt_->stop();
}

int Timer::Interval() {
  if (form_) form_->ensureLoaded();
  return interval_;
}
void Timer::setInterval(int ms) {
  if (form_) form_->ensureLoaded();
  if (ms < 0) invalidProperty();
  interval_ = ms;
  rearm();
}
bool Timer::Enabled() {
  if (form_) form_->ensureLoaded();
  return enabled_;
}
void Timer::setEnabled(bool on) {
  if (form_) form_->ensureLoaded();
  if (on == enabled_) return;
  enabled_ = on;
  rearm();
}

void Timer::fire() {
  if (!live_ || !enabled_ || interval_ <= 0) return;
  Dispatch d;
  Tick();
}

// ---- Test clock ----
void TestClock::install() {
  g_testClock = true;
  g_now = 0;
  for (Timer* t : liveTimers()) t->rearm();
}
void TestClock::uninstall() {
  g_testClock = false;
  for (Timer* t : liveTimers()) t->rearm();
}
bool TestClock::installed() { return g_testClock; }
int64_t TestClock::now() { return g_now; }

void TestClock::advance(int64_t ms) {
  const int64_t target = g_now + std::max<int64_t>(0, ms);
  for (;;) {
    Timer* next = nullptr;
    for (Timer* t : liveTimers()) {
      if (!t->live_ || !t->enabled_ || t->interval_ <= 0 || t->due_ > target) continue;
      if (!next || t->due_ < next->due_) next = t;
    }
    if (!next) break;
    g_now = std::max(g_now, next->due_);
    // The next due time is set before the handler runs, so a handler that changes the interval has
    // the last word. With 1000 ms, advance(3500) from 0 ticks at 1000, 2000 and 3000 and ends at
    // 3500.
    next->due_ = g_now + next->interval_;
    next->fire();
  }
  g_now = target;
}

int DoEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return int(Forms().size());
}

void Sleep(int ms) {
  if (g_testClock || ms <= 0) return;
  QThread::msleep(ms);
}

}  // namespace platform::ui
