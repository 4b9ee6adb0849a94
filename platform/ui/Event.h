#pragma once
// An event of a control or form: one handler, called like the event (`Command1.Click()`).
// A form wires its handlers once, in its constructor: `Command1.Click = [this] { Command1_Click(); };`
// The handler survives Unload (it belongs to the C++ object, not to the Qt widget).
#include <functional>
#include <utility>

namespace platform::ui {

// While above zero no event runs: a form's design values go in without raising handlers.
inline int g_eventsSuppressed = 0;

template <class... Args>
class Event {
public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class F>
  Event& operator=(F&& handler) {
    fn_ = std::function<void(Args...)>(std::forward<F>(handler));
    return *this;
  }
  Event& operator=(std::nullptr_t) {
    fn_ = nullptr;
    return *this;
  }
  // Runs the handler, if any. Arguments by reference (KeyCode&) let the handler change them.
  void operator()(Args... args) const {
    if (fn_ && g_eventsSuppressed == 0) fn_(std::forward<Args>(args)...);
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }

private:
  std::function<void(Args...)> fn_;
};

}  // namespace platform::ui
