/*
 * Turns the audio settings into an open device and lists what the sound server offers. Settings
 * are read afresh on each call, so a change affects the next device opened, not those already
 * running. Each listing or probe makes its own short-lived connection; the server's replies arrive
 * on that connection's loop thread and fill a vector while the caller waits. Two atomic flags let
 * tests force failures from outside.
 */
#include "components/audio/device/Devices.h"

#include "components/audio/Decoder.h"
#include "components/audio/device/ClockedOutput.h"
#include "components/audio/device/PulseConnection.h"
#include "components/audio/device/PulseOutput.h"
#include "platform/core/SettingsStore.h"

#include <atomic>

namespace audio {

namespace {

const QString kAudioKey = QStringLiteral("SOFTWARE\\AudioSuite\\Audio");
std::atomic<bool> g_forceFailure{false};
std::atomic<bool> g_noOutputs{false};

// An environment variable that is set but empty counts as unset, so the store is asked next. With
// neither present the result is an empty string.
QString setting(const char* env, const QString& name) {
  const QByteArray e = qgetenv(env);
  if (!e.isEmpty()) return QString::fromLocal8Bit(e);
  platform::SettingsStore::Value v;
  if (platform::SettingsStore::instance().value(kAudioKey, name, v) == platform::SettingsStore::Status::Ok)
    return v.data;
  return {};
}

// Unknown or empty text selects Pulse, so a misspelt setting still gives a device.
Backend parseBackend(const QString& text) {
  if (text.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) return Backend::Null;
  if (text.compare(QLatin1String("File"), Qt::CaseInsensitive) == 0) return Backend::File;
  return Backend::Pulse;
}

// Lives on the stack of list(), which waits for the operation to end before it returns, so the
// callbacks can keep a bare pointer to it.
struct ListRequest {
  PulseConnection* conn;
  std::vector<DeviceInfo>* out;
};

// Fills the fields sinks and sources share; false at the end of the listing (the waiter is woken).
template <typename Info>
bool listed(const Info* i, int eol, ListRequest* r, DeviceInfo& d) {
  // The entry pointer must not be read at the end of the list. Without this signal list() could
  // sleep on in wait() although the listing is complete.
  if (eol) {
    pa().threaded_mainloop_signal(r->conn->loop(), 0);
    return false;
  }
  d.index = i->index;
  d.name = QString::fromUtf8(i->name);
  d.description = QString::fromUtf8(i->description ? i->description : i->name);
  return true;
}

void onSink(pa_context*, const pa_sink_info* i, int eol, void* userdata) {
  auto* r = static_cast<ListRequest*>(userdata);
  DeviceInfo d;
  if (listed(i, eol, r, d)) r->out->push_back(d);
}

void onSource(pa_context*, const pa_source_info* i, int eol, void* userdata) {
  auto* r = static_cast<ListRequest*>(userdata);
  DeviceInfo d;
  if (!listed(i, eol, r, d)) return;
  // A source that monitors no sink carries PA_INVALID_INDEX here, which marks it as a real input.
  d.isMonitor = i->monitor_of_sink != PA_INVALID_INDEX;
  if (d.isMonitor && i->monitor_of_sink_name) d.monitorOf = QString::fromUtf8(i->monitor_of_sink_name);
  r->out->push_back(d);
}

// Runs one listing operation to its end. The caller passes the call that starts it, given the
// context and the request as userdata.
template <typename Start>
std::vector<DeviceInfo> list(Start startOperation) {
  std::vector<DeviceInfo> out;
  auto conn = PulseConnection::connect("audio-suite device list");
  if (!conn) return out;
  ListRequest req{conn.get(), &out};
  // Declared after conn so that it unlocks first; the connection's destructor stops the loop,
  // which must not happen with the lock held.
  PulseConnection::Lock lock(*conn);
  // A connection lost halfway leaves a partial list, which is dropped rather than returned as
  // complete.
  if (!conn->wait(startOperation(conn->context(), &req))) out.clear();
  return out;
}

}  // namespace

DeviceSettings currentDeviceSettings() {
  DeviceSettings s;
  s.backend = parseBackend(setting("SUITE_AUDIO_OUTPUT", QStringLiteral("Output")));
  s.filePath = setting("SUITE_AUDIO_FILE", QStringLiteral("OutputFile"));
  s.stepped = setting("SUITE_AUDIO_CLOCK", QStringLiteral("OutputClock")).compare(QLatin1String("Stepped"),
                                                                                  Qt::CaseInsensitive) == 0;
  return s;
}

std::vector<DeviceInfo> listOutputDevices() {
  return list([](pa_context* c, ListRequest* r) { return pa().context_get_sink_info_list(c, onSink, r); });
}

std::vector<DeviceInfo> listInputDevices() {
  return list([](pa_context* c, ListRequest* r) { return pa().context_get_source_info_list(c, onSource, r); });
}

// Connects and lets go at once; with a slow server this can block for the default timeout of
// connect().
bool soundServerAvailable() { return PulseConnection::connect("audio-suite probe") != nullptr; }

int outputDeviceCount() {
  if (g_noOutputs.load()) return 0;
  if (currentDeviceSettings().backend != Backend::Pulse) return 1;
  const auto sinks = listOutputDevices();
  // With no sinks listed, the one output is what openOutput() supplies for number 0.
  return sinks.empty() ? 1 : int(sinks.size());
}

std::unique_ptr<OutputDevice> openOutput(int output, const AudioFormat& format, int* error) {
  auto fail = [error](int code) -> std::unique_ptr<OutputDevice> {
    if (error) *error = code;
    return nullptr;
  };
  if (error) *error = Ok;
  // Tested before the arguments, so the forced failure gives Busy even for a bad output number.
  if (g_forceFailure.load()) return fail(Busy);
  if (output < 0 || format.sampleRate <= 0 || format.channels <= 0) return fail(BadArgument);
  const DeviceSettings s = currentDeviceSettings();
  if (s.backend == Backend::File) {
    // Only an empty path fails here; a file that cannot be created shows when start() returns
    // false.
    if (s.filePath.isEmpty()) return fail(BadArgument);
    // Each further output writes beside the first file.
    const QString path = output == 0 ? s.filePath : s.filePath + QStringLiteral(".out%1.wav").arg(output);
    return std::make_unique<FileOutput>(format, path, s.stepped);
  }
  if (s.backend == Backend::Pulse) {
    QString sink;
    if (output > 0) {
      const auto sinks = listOutputDevices();
      if (!sinks.empty()) {
        // Numbers count from 1: with three sinks, 3 picks sinks[2] and 4 is refused. An empty list
        // skips the check and leaves the sink name empty.
        if (output > int(sinks.size())) return fail(BadArgument);
        sink = sinks[size_t(output - 1)].name;
      }
    }
    if (auto pulse = PulseOutput::open(format, sink)) return pulse;
  }
  // No server (or the null device chosen): play silently in real time.
  return std::make_unique<NullOutput>(format);
}

void forceOpenFailure(bool fail) { g_forceFailure = fail; }
void forceNoOutputDevices(bool none) { g_noOutputs = none; }

// Call it before openOutput(). Environment variables still override the values stored here.
void useSteppedFileOutput(const QString& wavPath) {
  auto& store = platform::SettingsStore::instance();
  store.setValue(kAudioKey, QStringLiteral("Output"), {platform::SettingsStore::String, QStringLiteral("File")});
  store.setValue(kAudioKey, QStringLiteral("OutputFile"), {platform::SettingsStore::String, wavPath});
  store.setValue(kAudioKey, QStringLiteral("OutputClock"), {platform::SettingsStore::String, QStringLiteral("Stepped")});
}

}  // namespace audio
