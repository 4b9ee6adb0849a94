/*
 * Holds a copy of the PulseAudio server's sources, renewed on its change events, and sends port,
 * volume and balance changes back. Callbacks on the loop's thread gather a listing in the pending
 * containers, and publish() swaps it in whole under mutex_, so a reader gets a complete list.
 * Setters edit the held copy first and then send the change under the loop's lock. pulse() hands
 * the object out only after begin() has seen a first listing.
 */
#include "components/audio/capture/CaptureSources.h"

#include "components/audio/device/PulseConnection.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>

namespace audio {

uint32_t serverVolumeOf(int volume) {
  // The product can pass the range of a signed 32-bit int, hence int64_t. Adding half the divisor
  // rounds to nearest: 32768 becomes 32769 of 65536, and volumeOfServer() turns that back into
  // 32768.
  const int64_t v = std::clamp(volume, 0, 65535);
  return uint32_t((v * PA_VOLUME_NORM + 32767) / 65535);
}

int volumeOfServer(uint32_t serverVolume) {
  const int64_t v = std::min<int64_t>(serverVolume, PA_VOLUME_NORM);
  return int((v * 65535 + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

namespace {

constexpr auto kFirstListing = std::chrono::milliseconds(5000);  // a busy server answers late

class PulseSources final : public CaptureSources {
public:
  explicit PulseSources(std::unique_ptr<PulseConnection> conn) : conn_(std::move(conn)) {}

  ~PulseSources() override {
    {
      // Once closing_ is set, refreshLocked() returns at once, so a listing that ends now starts
      // no other. The lock is released before the loop is stopped, because the stop waits for the
      // loop's thread, which needs that lock to finish.
      PulseConnection::Lock lock(*conn_);
      pa().context_set_subscribe_callback(conn_->context(), nullptr, nullptr);
      closing_ = true;
    }
    // A listing under way still calls back until the loop stops, and uses conn_: stop it first.
    pa().threaded_mainloop_stop(conn_->loop());
    conn_.reset();
  }

  // Subscribes and waits for the first listing.
  bool begin() {
    PulseConnection::Lock lock(*conn_);
    // Subscribing comes before the first listing: a change made while the listing runs then
    // arrives as an event and sets again_.
    pa().context_set_subscribe_callback(conn_->context(), &PulseSources::onEvent, this);
    if (pa_operation* op = pa().context_subscribe(
            conn_->context(), pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER),
            nullptr, nullptr))
      pa().operation_unref(op);
    refreshLocked();
    const auto deadline = std::chrono::steady_clock::now() + kFirstListing;
    // The wait gives up the loop's lock while it sleeps, which lets the callbacks run. Other
    // signals can wake it too, so generation_ and the connection's state are checked again each
    // time.
    while (generation_ == 0 && PA_CONTEXT_IS_GOOD(pa().context_get_state(conn_->context()))) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pa().threaded_mainloop_wait(conn_->loop());
    }
    return generation_ > 0;
  }

  std::vector<CaptureSource> list() const override {
    std::lock_guard<std::mutex> l(mutex_);
    return current_;
  }

  QString defaultSource() const override {
    std::lock_guard<std::mutex> l(mutex_);
    return default_;
  }

  void setActivePort(const QString& source, const QString& port) override {
    {
      // The held copy shows the new port before the server has acted, and a later listing replaces
      // it. An unknown name changes nothing here, but the request is still sent.
      std::lock_guard<std::mutex> l(mutex_);
      for (CaptureSource& s : current_)
        if (s.name == source)
          for (size_t i = 0; i < s.ports.size(); ++i)
            if (s.ports[i].name == port) s.activePort = int(i);
    }
    PulseConnection::Lock lock(*conn_);
    if (pa_operation* op = pa().context_set_source_port_by_name(conn_->context(), source.toUtf8().constData(),
                                                              port.toUtf8().constData(), nullptr, nullptr))
      pa().operation_unref(op);
  }

  void setVolume(const QString& source, int volume) override {
    change(source, [&](CaptureSource& s, Channels& c) {
      s.volume = std::clamp(volume, 0, 65535);
      // Scaling multiplies the channels by one factor until the loudest has the wanted volume,
      // which keeps their ratio and so the balance.
      pa().cvolume_scale(&c.volume, serverVolumeOf(s.volume));
    });
  }

  void setBalance(const QString& source, int balance) override {
    change(source, [&](CaptureSource& s, Channels& c) {
      s.balance = std::clamp(balance, 0, 100);
      if (pa().cvolume_max(&c.volume) == PA_VOLUME_MUTED) pa().cvolume_set(&c.volume, c.volume.channels, serverVolumeOf(s.volume));
      // Maps 0..100 to Pulse's -1..1: 0 gives -1, 25 gives -0.5 and 50 gives 0.
      pa().cvolume_set_balance(&c.volume, &c.map, (s.balance - 50) / 50.0f);
    });
  }

private:
  struct Channels {
    pa_cvolume volume{};
    pa_channel_map map{};
  };

  // Changes the held volumes of `source` and sends them to the server without waiting.
  template <typename Edit>
  void change(const QString& source, Edit edit) {
    pa_cvolume cv{};
    {
      std::lock_guard<std::mutex> l(mutex_);
      auto it = channels_.find(source);
      // A source that the last listing did not have is skipped, and nothing is sent for it.
      if (it == channels_.end() || it->second.volume.channels == 0) return;
      for (CaptureSource& s : current_)
        if (s.name == source) edit(s, it->second);
      // Copied so that mutex_ is free before the loop's lock is taken. The callbacks take mutex_
      // while holding the loop's lock, so nesting the two the other way round here could deadlock.
      cv = it->second.volume;
    }
    PulseConnection::Lock lock(*conn_);
    if (pa_operation* op =
            pa().context_set_source_volume_by_name(conn_->context(), source.toUtf8().constData(), &cv, nullptr, nullptr))
      pa().operation_unref(op);
  }

  // Under the loop's lock. One listing at a time; events during it ask for one more.
  void refreshLocked() {
    if (closing_) return;
    if (listing_) {
      again_ = true;
      return;
    }
    listing_ = true;
    pending_.clear();
    pendingChannels_.clear();
    if (pa_operation* op = pa().context_get_server_info(conn_->context(), &PulseSources::onServer, this))
      pa().operation_unref(op);
    // onSource() ends a listing. If the request could not be made it will not be called, so
    // listing_ is cleared here; otherwise later events would only set again_.
    if (pa_operation* op = pa().context_get_source_info_list(conn_->context(), &PulseSources::onSource, this))
      pa().operation_unref(op);
    else
      listing_ = false;
  }

  // Pulse runs callbacks on the loop's thread with its lock held, as refreshLocked() requires.
  static void onEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
    static_cast<PulseSources*>(self)->refreshLocked();
  }

  static void onServer(pa_context*, const pa_server_info* i, void* self) {
    auto* me = static_cast<PulseSources*>(self);
    std::lock_guard<std::mutex> l(me->mutex_);
    me->default_ = i && i->default_source_name ? QString::fromUtf8(i->default_source_name) : QString();
  }

  static void onSource(pa_context*, const pa_source_info* i, int eol, void* self) {
    auto* me = static_cast<PulseSources*>(self);
    // eol is positive at the end of the list and negative on an error; both close the listing, so
    // listing_ does not stay set.
    if (eol || !i) return me->publish();
    me->pending_.push_back(describe(*i));
    me->pendingChannels_[me->pending_.back().name] = Channels{i->volume, i->channel_map};
  }

  static CaptureSource describe(const pa_source_info& i) {
    CaptureSource s;
    s.index = i.index;
    s.name = QString::fromUtf8(i.name);
    s.description = QString::fromUtf8(i.description ? i.description : i.name);
    s.isMonitor = i.monitor_of_sink != PA_INVALID_INDEX;
    for (uint32_t p = 0; p < i.n_ports; ++p) {
      s.ports.push_back({QString::fromUtf8(i.ports[p]->name),
                         QString::fromUtf8(i.ports[p]->description ? i.ports[p]->description : i.ports[p]->name)});
      // active_port points at one of the entries of ports, so comparing addresses is enough. With
      // no match activePort stays -1.
      if (i.ports[p] == i.active_port) s.activePort = int(p);
    }
    s.volume = volumeOfServer(pa().cvolume_max(&i.volume));
    // The inverse of the mapping in setBalance(): -0.5 gives 25.
    s.balance = int(std::lround(50.0f + 50.0f * pa().cvolume_get_balance(&i.volume, &i.channel_map)));
    return s;
  }

  void publish() {
    // Inputs before monitors; the server's order within each.
    std::stable_sort(pending_.begin(), pending_.end(), [](const CaptureSource& a, const CaptureSource& b) {
      return a.isMonitor != b.isMonitor ? !a.isMonitor : a.index < b.index;
    });
    {
      std::lock_guard<std::mutex> l(mutex_);
      // After the swap the pending containers hold the previous listing until refreshLocked()
      // clears them.
      current_.swap(pending_);
      channels_.swap(pendingChannels_);
    }
    ++generation_;
    listing_ = false;
    pa().threaded_mainloop_signal(conn_->loop(), 0);
    if (again_) {
      again_ = false;
      refreshLocked();
    }
  }

  std::unique_ptr<PulseConnection> conn_;
  mutable std::mutex mutex_;
  std::vector<CaptureSource> current_, pending_;
  std::map<QString, Channels> channels_, pendingChannels_;
  QString default_;
  // Under the loop's lock:
  bool listing_ = false, again_ = false, closing_ = false;
  // Counts finished listings; begin() waits for it to leave 0.
  int generation_ = 0;
};

}  // namespace

std::shared_ptr<CaptureSources> CaptureSources::pulse() {
  auto conn = PulseConnection::connect("audio-suite capture sources");
  if (!conn) return nullptr;
  auto sources = std::make_shared<PulseSources>(std::move(conn));
  // If begin() fails, the last reference goes away on return, and the destructor stops the loop
  // and closes the connection.
  return sources->begin() ? sources : nullptr;
}

}  // namespace audio
