/*
 * Loads the client library on first use, connects a context on its own loop thread and lets
 * callers block on server operations. Callbacks run on the loop thread and signal it; wait()
 * sleeps until such a signal and then looks at the state again. connect() polls instead, so that
 * it can keep a deadline.
 */
#include "components/audio/device/PulseConnection.h"

#include <thread>

namespace audio {

namespace {
const Pulse* library() {
  static core::LazyLibrary<Pulse> library(SUITE_PULSE_SONAME, "sound devices (the null device stands in)",
                                          [](Pulse& table, core::LibrarySymbols& symbols) {
                                            SUITE_PULSE_FUNCTIONS(SUITE_LIBRARY_BIND)
                                          });
  return library.get();
}

void onContextState(pa_context*, void* userdata) {
  pa().threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}
}  // namespace

// Dereferences without a check, so it may only be called once library() has succeeded, as
// connect() ensures first.
const Pulse& pa() { return *library(); }

std::unique_ptr<PulseConnection> PulseConnection::connect(const char* clientName,
                                                          std::chrono::milliseconds timeout) {
  if (!library()) return nullptr;
  // Owned from the start: any early return below runs the destructor, which frees whichever parts
  // exist.
  std::unique_ptr<PulseConnection> c(new PulseConnection);
  c->loop_ = pa().threaded_mainloop_new();
  if (!c->loop_) return nullptr;
  c->ctx_ = pa().context_new(pa().threaded_mainloop_get_api(c->loop_), clientName);
  if (!c->ctx_) return nullptr;
  pa().context_set_state_callback(c->ctx_, onContextState, c->loop_);
  if (pa().context_connect(c->ctx_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return nullptr;
  if (pa().threaded_mainloop_start(c->loop_) < 0) return nullptr;

  // pa_threaded_mainloop_wait has no time limit: poll the state instead.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    pa_context_state_t st;
    {
      // Held only for the query, as the loop thread needs the lock to carry the connection forward
      // during the sleep.
      Lock lock(*c);
      st = pa().context_get_state(c->ctx_);
    }
    if (st == PA_CONTEXT_READY) return c;
    if (!PA_CONTEXT_IS_GOOD(st) || std::chrono::steady_clock::now() > deadline) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

PulseConnection::~PulseConnection() {
  // Stopping first ends the callbacks, so the context can be taken down without the lock. The loop
  // is freed last because the context uses its API.
  if (loop_) pa().threaded_mainloop_stop(loop_);
  if (ctx_) {
    pa().context_set_state_callback(ctx_, nullptr, nullptr);
    pa().context_disconnect(ctx_);
    pa().context_unref(ctx_);
  }
  if (loop_) pa().threaded_mainloop_free(loop_);
}

// Takes over the caller's reference to `op` and releases it, so the caller must not touch it
// afterwards. A null `op`, meaning the request could not be sent, gives false.
bool PulseConnection::wait(pa_operation* op) {
  if (!op) return false;
  while (pa().operation_get_state(op) == PA_OPERATION_RUNNING) {
    if (!PA_CONTEXT_IS_GOOD(pa().context_get_state(ctx_))) {
      pa().operation_cancel(op);
      break;
    }
    // Gives up the lock while asleep and holds it again on return. A signal may concern something
    // else, hence the loop.
    pa().threaded_mainloop_wait(loop_);
  }
  const bool done = pa().operation_get_state(op) == PA_OPERATION_DONE;
  pa().operation_unref(op);
  return done;
}

}  // namespace audio
