#pragma once
// A connection to the PulseAudio server on its own threaded main loop. Connecting gives up after
// a short time instead of waiting for a server that is not there, and never spawns one.
#include "platform/core/LazyLibrary.h"

#include <pulse/pulseaudio.h>
#include <chrono>
#include <memory>

namespace audio {

// The client library is opened by the first connection (it and its codec libraries would
// otherwise load before a program's first window); without it every connection fails as with
// no server, and the programs fall back to the clocked null device.
#define SUITE_PULSE_FUNCTIONS(X)                                                                   \
  X(pa_, context_connect) X(pa_, context_disconnect) X(pa_, context_get_server_info)               \
  X(pa_, context_get_sink_info_list) X(pa_, context_get_source_info_list)                          \
  X(pa_, context_get_state) X(pa_, context_new) X(pa_, context_set_source_port_by_name)            \
  X(pa_, context_set_source_volume_by_name) X(pa_, context_set_state_callback)                     \
  X(pa_, context_set_subscribe_callback) X(pa_, context_subscribe) X(pa_, context_unref)           \
  X(pa_, cvolume_get_balance) X(pa_, cvolume_max) X(pa_, cvolume_scale) X(pa_, cvolume_set)        \
  X(pa_, cvolume_set_balance) X(pa_, operation_cancel) X(pa_, operation_get_state)                 \
  X(pa_, operation_unref) X(pa_, sample_spec_valid) X(pa_, stream_begin_write)                     \
  X(pa_, stream_cancel_write) X(pa_, stream_connect_playback) X(pa_, stream_connect_record)        \
  X(pa_, stream_cork) X(pa_, stream_disconnect) X(pa_, stream_drop) X(pa_, stream_get_state)       \
  X(pa_, stream_new) X(pa_, stream_peek) X(pa_, stream_readable_size)                              \
  X(pa_, stream_set_read_callback) X(pa_, stream_set_state_callback)                               \
  X(pa_, stream_set_write_callback) X(pa_, stream_unref) X(pa_, stream_write)                      \
  X(pa_, threaded_mainloop_free) X(pa_, threaded_mainloop_get_api) X(pa_, threaded_mainloop_lock)  \
  X(pa_, threaded_mainloop_new) X(pa_, threaded_mainloop_signal) X(pa_, threaded_mainloop_start)   \
  X(pa_, threaded_mainloop_stop) X(pa_, threaded_mainloop_unlock) X(pa_, threaded_mainloop_wait)

struct Pulse {
  SUITE_PULSE_FUNCTIONS(SUITE_LIBRARY_ENTRY)
};

// Only for code holding a connection: the library is loaded then.
const Pulse& pa();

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
    explicit Lock(const PulseConnection& c) : l_(c.loop_) { pa().threaded_mainloop_lock(l_); }
    ~Lock() { pa().threaded_mainloop_unlock(l_); }
  private:
    pa_threaded_mainloop* l_;
  };

private:
  PulseConnection() = default;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* ctx_ = nullptr;
};

}  // namespace audio
