#pragma once
// Timer control, the test clock and DoEvents.
// In use a Timer ticks from a Qt timer on the UI thread (also while a message box or modal form
// is open). With the test clock installed, timers tick only when a test advances the clock, so a
// test of a one-minute timer takes no time.
#include "platform/ui/Control.h"

#include <QString>
#include <cstdint>
#include <memory>

class QTimer;

namespace platform::ui {

class Timer : public Control {
public:
  Timer(Form* form, const QString& name, int index = -1);
  ~Timer() override;

  // Milliseconds between ticks; 0 stops the timer (it keeps its Enabled value).
  int Interval();
  void setInterval(int ms);
  // A timer ticks while Enabled and Interval > 0; a handler may disable its own timer (one-shot).
  bool Enabled() override;
  void setEnabled(bool on) override;

  // The Timer event (a member cannot carry its class's name): `Timer1.Tick = [this] { Timer1_Timer(); };`
  Event<> Tick;

  // Used by the clock.
  void fire();

protected:
  QWidget* createWidget(QWidget* parent) override;
  void onUnload() override;

private:
  void rearm();
  friend class TestClock;
  int interval_ = 0;
  bool enabled_ = true;
  int64_t due_ = 0;  // test clock time of the next tick
  std::unique_ptr<QTimer> qt_;
  bool live_ = false;  // form loaded
};

// The test clock: while installed, every Timer runs from it instead of from Qt timers.
class TestClock {
public:
  static void install();
  static void uninstall();
  static bool installed();
  // Current test time in ms since install.
  static int64_t now();
  // Moves the clock forward, ticking every due timer in time order (a timer due several times
  // ticks several times). Handlers may open boxes, change timers or call DoEvents.
  static void advance(int64_t ms);
};

// DoEvents: runs pending window events (clicks, timers of the Qt clock, deferred deletes) and
// returns. Handlers may re-enter through it. Returns the number of loaded forms.
int DoEvents();

// Sleep(ms): blocks the UI thread like the desktop call; with the test clock installed it returns
// at once (nothing ticks).
void Sleep(int ms);

}  // namespace platform::ui
