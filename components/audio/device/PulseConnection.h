#pragma once
// A connection to the PulseAudio server on its own threaded main loop. Connecting gives up after
// a short time instead of waiting for a server that is not there, and never spawns one.
#include <pulse/pulseaudio.h>
#include <chrono>
#include <memory>

namespace audio {

class PulseConnection {
public:
  // nullptr when no server answers within `timeout`. An absent server fails at once; a busy one
  // can take a few seconds to answer.
  static std::unique_ptr<PulseConnection> connect(const char* clientName,
                                                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_threaded_mainloop* loop() const { return loop_; }
  pa_context* context() const { return ctx_; }
  // Runs `op` to completion (the caller holds the lock); false when the server dropped us.
  bool wait(pa_operation* op);

  class Lock {
  public:
    explicit Lock(const PulseConnection& c) : l_(c.loop_) { pa_threaded_mainloop_lock(l_); }
    ~Lock() { pa_threaded_mainloop_unlock(l_); }
  private:
    pa_threaded_mainloop* l_;
  };

private:
  PulseConnection() = default;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* ctx_ = nullptr;
};

}  // namespace audio
