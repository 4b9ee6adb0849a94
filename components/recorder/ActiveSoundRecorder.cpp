#include "components/recorder/ActiveSoundRecorder.h"

#include "components/audio/Decoder.h"
#include "components/audio/TimeFormat.h"
#include "platform/core/SettingsStore.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace recorder {

namespace {

constexpr int kChunkFrames = 4096;
constexpr int kRingSeconds = 10;
const QString kTestKey = QStringLiteral("SOFTWARE\\AudioSuite\\Recorder");

// A number the tests set to force an answer of the system; nullopt when not set.
std::optional<int> forced(const QString& name) {
  platform::SettingsStore::Value v;
  if (platform::SettingsStore::instance().value(kTestKey, name, v) != platform::SettingsStore::Status::Ok)
    return std::nullopt;
  bool ok = false;
  const int n = v.data.toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

int percentOf(int volume) { return (volume * 100 + 32767) / 65535; }
int volumeOf(int percent) { return (std::clamp(percent, 0, 100) * 65535 + 50) / 100; }

// An endpoint is shown by its sink's name, not its monitor's.
QString displayName(const audio::CaptureSource& s) {
  static const QString kPrefix = QStringLiteral("Monitor of ");
  return s.description.startsWith(kPrefix) ? s.description.mid(kPrefix.size()) : s.description;
}

// Endpoint i of a list; two that are named alike are told apart by their sinks' server names.
QString displayNameIn(const std::vector<audio::CaptureSource>& list, size_t i) {
  const QString name = displayName(list[i]);
  for (size_t j = 0; j < list.size(); ++j)
    if (j != i && displayName(list[j]) == name) {
      QString sink = list[i].name;
      if (sink.endsWith(QStringLiteral(".monitor"))) sink.chop(8);
      return name + " (" + sink + ")";
    }
  return name;
}

}  // namespace

// ---- sub-objects ----

int LoopbackDevices::DeviceCount(int kind, int& count) {
  count = 0;
  if (kind == KindPlayback) {
    r_.listEndpoints();
    count = int(r_.listed_.size());
  }
  else if (kind == KindCapture) count = r_.InputDeviceCount();
  else return r_.fail(audio::BadArgument);
  return 0;
}

QString LoopbackDevices::DeviceName(int index, int kind) {
  if (kind == KindCapture) return r_.InputDeviceName(index);
  const auto& listed = r_.listedEndpoints();
  return kind == KindPlayback && index >= 0 && index < int(listed.size()) ? displayNameIn(listed, size_t(index))
                                                                           : QString();
}

int LoopbackDevices::StartDevice(int index, int kind, int, int, int) {
  if (kind != KindPlayback || r_.endpointSource(index).isEmpty()) return r_.fail(audio::NoDevice);
  if (forced(QStringLiteral("ExclusiveEndpoint")).value_or(0) != 0) return r_.fail(ExclusiveUse);
  if (r_.openEndpoint_ != index) {
    r_.openEndpoint_ = index;
    r_.queue([&r = r_] { emit r.LoopbackNoticeA(); });
  }
  return 0;
}

int LoopbackDevices::StopDevice(int index, int kind, int) {
  if (kind != KindPlayback || r_.openEndpoint_ < 0 || index != r_.openEndpoint_) return 0;
  if (r_.state_ != ActiveSoundRecorder::State::Idle && r_.source_ == r_.endpointSource(index)) r_.StopRecording();
  // A capture kept for the next track waits out its join time (Split stops and starts again).
  r_.openEndpoint_ = -1;
  r_.queue([&r = r_] { emit r.LoopbackNoticeC(); });
  return 0;
}

int Session::Free() {
  if (r_.state_ != ActiveSoundRecorder::State::Idle) return r_.fail(audio::Busy);
  r_.current_.reset();
  r_.continueNext_ = false;
  return 0;
}

// ---- the control ----

ActiveSoundRecorder::ActiveSoundRecorder(QObject* parent, std::shared_ptr<audio::CaptureSources> sources)
    : ActiveSoundRecorderCd(parent), sources_(std::move(sources)) {
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &ActiveSoundRecorder::deliverPendingEvents);
}

ActiveSoundRecorder::~ActiveSoundRecorder() {
  poll_.stop();
  if (state_ == State::Idle) return;
  // Released during a recording: what was captured goes in and the file is finished.
  if (capture_) {
    capture_->stop();
    drain();
  }
  capture_.reset();
  if (current_) current_->finish();
}

audio::AudioRecord& ActiveSoundRecorder::devices() {
  if (!devices_) devices_ = std::make_unique<audio::AudioRecord>(sources_ ? sources_ : audio::CaptureSources::pulse());
  return *devices_;
}

// The poll runs while a session records or the endpoints are watched; watching alone is slow.
void ActiveSoundRecorder::startPolling() {
  const int pace = state_ == State::Idle && !idleCapture_ ? kWatchMs : kPollMs;
  if (poll_.interval() != pace) poll_.setInterval(pace);
  if (!poll_.isActive()) poll_.start();
}

int ActiveSoundRecorder::InitRecorder(QWidget*, int, int) { return 0; }

void ActiveSoundRecorder::queue(std::function<void()> event) {
  events_.push_back(std::move(event));
  QTimer::singleShot(0, this, &ActiveSoundRecorder::deliverPendingEvents);
}

int ActiveSoundRecorder::StartRecordingACM(int, int, const QString&) { return fail(audio::Unsupported); }

// ---- input side ----

int ActiveSoundRecorder::InputDeviceCount() { return devices().DeviceCount(); }

QString ActiveSoundRecorder::InputDeviceName(int index) {
  devices().setDevice(index);
  return devices().DeviceName();
}

// Indexes are those of the list as InputDeviceCount last read it: a device that has gone from
// the server since then is refused, and a later device is never taken in its place.
int ActiveSoundRecorder::SelectInputDevice(int index) {
  audio::AudioRecord& d = devices();
  d.setDevice(index);
  const QString name = d.DeviceServerName();
  if (!d.DeviceCanRecord() || !present(name)) return fail(audio::NoDevice);
  inputDevice_ = index;
  inputSource_ = name;
  return 0;
}

bool ActiveSoundRecorder::present(const QString& source) {
  const std::vector<audio::CaptureSource> now = devices().ServerDevices();
  return std::any_of(now.begin(), now.end(), [&](const audio::CaptureSource& s) { return s.name == source; });
}

int ActiveSoundRecorder::InputChannelCount(int device) {
  devices().setDevice(device);
  return devices().SourceCount() + 1;
}

QString ActiveSoundRecorder::InputChannelName(int device, int channel) {
  devices().setDevice(device);
  devices().setSource(channel);
  return devices().SourceName();
}

int ActiveSoundRecorder::InputChannelCurrent(int device) {
  devices().setDevice(device);
  for (int i = 0; i <= devices().SourceCount(); ++i)
    if (devices().setSource(i), devices().SourceSelected()) return i;
  return devices().SourceCount() >= 0 ? 0 : -1;
}

int ActiveSoundRecorder::SelectInputChannel(int device, int channel) {
  devices().setDevice(device);
  if (channel < 0 || channel > devices().SourceCount()) return fail(audio::NoDevice);
  devices().setSource(channel);
  devices().setSourceSelected(true);
  return 0;
}

int ActiveSoundRecorder::InputChannelVolume(int device, int channel) {
  devices().setDevice(device);
  if (channel < 0 || channel > devices().SourceCount()) return 0;
  return percentOf(devices().SourceVolume());
}

int ActiveSoundRecorder::SetInputChannelVolume(int device, int channel, int volume) {
  devices().setDevice(device);
  if (channel < 0 || channel > devices().SourceCount()) return 0;
  devices().setSourceVolume(volumeOf(volume));
  return 0;
}

// ---- loopback ----

int ActiveSoundRecorder::CheckSystemSupport(int) { return forced(QStringLiteral("SystemSupport")).value_or(0); }

int ActiveSoundRecorder::InitLoopback(QWidget*) {
  endpoints_ = endpointNames();
  watchEndpoints_ = true;
  startPolling();
  return 0;
}

// The endpoints are the server's sinks, recorded through their monitors; the list comes from
// the capture object's copy of the server's state, so asking costs no round trip.
std::vector<audio::CaptureSource> ActiveSoundRecorder::endpoints() const {
  std::vector<audio::CaptureSource> monitors;
  auto& self = const_cast<ActiveSoundRecorder&>(*this);  // the device list is made on first use
  for (const audio::CaptureSource& s : self.devices().ServerDevices())
    if (s.isMonitor) monitors.push_back(s);
  return monitors;
}

QStringList ActiveSoundRecorder::endpointNames() const {
  QStringList names;
  const std::vector<audio::CaptureSource> list = endpoints();
  for (size_t i = 0; i < list.size(); ++i) names << displayNameIn(list, i);
  return names;
}

// Endpoint indexes are those of the list as DeviceCount last read it, as on the input side: sinks
// that come and go meanwhile never move a choice onto another sink, and a sink gone is refused.
void ActiveSoundRecorder::listEndpoints() const {
  listed_ = endpoints();
  endpointsListed_ = true;
}

const std::vector<audio::CaptureSource>& ActiveSoundRecorder::listedEndpoints() const {
  if (!endpointsListed_) listEndpoints();
  return listed_;
}

QString ActiveSoundRecorder::endpointSource(int index) const {
  const auto& listed = listedEndpoints();
  if (index < 0 || index >= int(listed.size())) return {};
  const QString name = listed[size_t(index)].name;
  const auto now = endpoints();
  return std::any_of(now.begin(), now.end(), [&](const audio::CaptureSource& s) { return s.name == name; }) ? name
                                                                                                          : QString();
}

int ActiveSoundRecorder::StartLoopbackRecording(int index, const QString& path) {
  const QString source = endpointSource(index);
  if (source.isEmpty()) return fail(audio::NoDevice);
  if (state_ != State::Idle) return fail(audio::Busy);
  // Mode 0 converts to the catalogue's frequency and channels; otherwise CD quality.
  const bool convert = formats_.ResampleMode == 0;
  return begin(source, convert ? formats_.ResampleFrequency : 44100, convert ? formats_.ResampleChannels : 2, 0, path);
}

// The endpoint's capture stays open (StartDevice to StopDevice): what arrives after this stop
// goes into the next track, so a split loses nothing at the join.
int ActiveSoundRecorder::StopLoopbackRecording() {
  const bool keep = state_ == State::Recording && capture_ && !capture_->lost() && openEndpoint_ >= 0 &&
                    source_ == endpointSource(openEndpoint_);
  if (!keep) return StopRecording();
  drain();
  if (state_ == State::Recording) {
    idleCapture_ = std::move(capture_);
    idleSource_ = source_;
    idleSince_.start();
    startPolling();
    endSession(audio::Ok);
  }
  return lastError_;
}

// ---- sessions ----

std::optional<audio::EncodeSettings> ActiveSoundRecorder::settingsFor(int rate, int channels, int bits) const {
  audio::EncodeFormats formats = formats_;
  if (formats.FormatKind == audio::KindWav && bits != 0) {
    switch (bits) {
      case 8: formats.WAV.EncodeMode = 0; break;
      case 16: formats.WAV.EncodeMode = 1; break;
      case 24: formats.WAV.EncodeMode = 2; break;
      case 32: formats.WAV.EncodeMode = 3; break;
      default: return std::nullopt;
    }
  }
  std::optional<audio::EncodeSettings> s = formats.settingsFor(rate, channels);
  if (!s || audio::resolveEncodeSettings(*s, rate, channels) != audio::Ok) return std::nullopt;
  return s;
}

int ActiveSoundRecorder::PrepareSession(int mode) {
  if (state_ == State::Recording) return fail(audio::Busy);
  if (mode == 1) {
    if (state_ != State::Paused) return fail(audio::BadArgument);
    continueNext_ = true;
    return 0;
  }
  if (state_ == State::Paused) endSession(audio::Ok);
  continueNext_ = false;
  return 0;
}

int ActiveSoundRecorder::StartRecording(int rate, int channels, int bits, const QString& path) {
  if (state_ == State::Recording) return fail(audio::Busy);
  if (state_ == State::Paused && continueNext_) {
    continueNext_ = false;
    const audio::EncodeSettings& s = current_->settings();
    if (int rc = startCapture({s.sampleRate, s.channels})) return fail(rc);
    state_ = State::Recording;
    queue([this] { emit RecordingResumed(); });
    return 0;
  }
  if (state_ == State::Paused) endSession(audio::Ok);
  // The device chosen last, while the server has it; without a choice the first of the list.
  QString source = inputSource_;
  if (source.isEmpty()) {
    audio::AudioRecord& d = devices();
    const int count = d.DeviceCount();
    d.setDevice(0);
    source = d.DeviceServerName();
    if (source.isEmpty() && !inputFactory_) return fail(count ? audio::NoDevice : audio::NoServer);
  } else if (!present(source) && !inputFactory_) {
    return fail(devices().ServerDevices().empty() ? audio::NoServer : audio::NoDevice);
  }
  return begin(source, rate, channels, bits, path);
}

int ActiveSoundRecorder::begin(const QString& source, int rate, int channels, int bits, const QString& path) {
  const std::optional<audio::EncodeSettings> s = settingsFor(rate, channels, bits);
  // A kind without modes writes nothing here; a known kind refused these settings.
  if (!s) return fail(audio::encodeModesCount(formats_.FormatKind) > 0 ? audio::BadArgument : audio::Unsupported);
  // The capture first: a start that cannot capture leaves no file behind, and an existing file
  // of that name as it was.
  source_ = source;
  if (int rc = startCapture({s->sampleRate, s->channels})) return fail(rc);
  auto session = std::make_unique<RecorderSession>();
  if (int rc = session->open(path, *s)) {
    capture_.reset();
    return fail(rc);
  }
  current_ = std::move(session);
  state_ = State::Recording;
  sessionFormat_ = formats_.FormatKind;
  startPolling();
  reportedAt_ = -1;
  lastError_ = 0;
  queue([this] { emit RecordingStarted(); });
  return 0;
}

int ActiveSoundRecorder::startCapture(const audio::AudioFormat& format) {
  chunk_.resize(size_t(kChunkFrames) * size_t(format.channels));
  std::unique_ptr<audio::Capture> idle = std::move(idleCapture_);
  if (idle && idleSource_ == source_ && idle->format().sampleRate == format.sampleRate &&
      idle->format().channels == format.channels && !idle->lost()) {
    // The endpoint's capture between two tracks: a track that follows at once takes what came
    // since the last one; after a longer wait the old sound is dropped.
    if (idleSince_.elapsed() > kJoinMs)
      while (idle->read(chunk_.data(), kChunkFrames) > 0) {
      }
    capture_ = std::move(idle);
    return 0;
  }
  idle.reset();
  auto capture = std::make_unique<audio::Capture>(format, int64_t(format.sampleRate) * kRingSeconds);
  capture->setFragmentMs(kPollMs);  // no sooner than the poll takes it
  if (int rc = capture->start(source_, inputFactory_)) return rc;
  capture_ = std::move(capture);
  return 0;
}

int ActiveSoundRecorder::PauseRecording() {
  if (state_ != State::Recording) return fail(audio::BadArgument);
  capture_->stop();  // returns after the device's last delivery: all of it goes in
  drain();
  capture_.reset();
  if (state_ != State::Recording) return lastError_;  // the writing failed on the way
  state_ = State::Paused;
  reportProgress(true);
  queue([this] { emit RecordingPaused(); });
  return 0;
}

int ActiveSoundRecorder::StopRecording() {
  if (state_ == State::Idle) return 0;
  if (capture_) {
    capture_->stop();
    drain();
  }
  if (state_ != State::Idle) endSession(audio::Ok);
  return state_ == State::Idle && lastError_ == 0 ? 0 : lastError_;
}

// Moves what arrived into the session; a write that fails ends the session.
void ActiveSoundRecorder::drain() {
  if (!capture_ || !current_) return;
  const int ch = current_->settings().channels;
  int peakL = 0, peakR = 0;
  int64_t total = 0;
  for (;;) {
    const int64_t got = capture_->read(chunk_.data(), kChunkFrames);
    if (got <= 0) break;
    total += got;
    float l = 0.0f, r = 0.0f;
    const float* x = chunk_.data();
    if (ch == 2) {
      for (int64_t i = 0; i < got; ++i) {
        l = std::max(l, std::fabs(x[2 * i]));
        r = std::max(r, std::fabs(x[2 * i + 1]));
      }
    } else {
      for (int64_t i = 0; i < got * ch; ++i) l = std::max(l, std::fabs(x[i]));
    }
    peakL = std::max(peakL, int(std::min(32767.0f, l * 32768.0f)));
    peakR = std::max(peakR, int(std::min(32767.0f, r * 32768.0f)));
    live_.draw(chunk_.data(), got, ch);
    if (int e = current_->write(chunk_.data(), got)) return endSession(e);
  }
  if (total == 0) return;
  if (ch == 1) peakR = peakL;
  queue([this, peakL, peakR] { emit VuLevels(peakL, peakR); });
  reportProgress(false);
}

void ActiveSoundRecorder::reportProgress(bool force) {
  const int64_t ms = current_->durationMs();
  if (!force && reportedAt_ >= 0 && ms - reportedAt_ < kProgressMs) return;
  reportedAt_ = ms;
  const int64_t bytes = current_->bytes();
  queue([this, bytes, ms] {
    emit RecordingSize(bytes);
    emit RecordingDuration(ms);
  });
}

// Ends the running or paused session: the file finished and closed before this returns.
void ActiveSoundRecorder::endSession(int error) {
  capture_.reset();
  state_ = State::Idle;
  continueNext_ = false;
  queue([this] { emit RecordingFinalizing(); });
  const int rc = current_->finish();
  const int result = error != audio::Ok ? error : rc;
  lastError_ = result;
  reportProgress(true);
  queue([this, result] { emit RecordingStopped(result == audio::Ok ? 1 : 0); });
  if (endpointsChanged_) {
    endpointsChanged_ = false;
    queue([this] { emit LoopbackNoticeB(); });
  }
}

void ActiveSoundRecorder::deliverPendingEvents() {
  if (state_ == State::Recording) {
    drain();
    if (state_ == State::Recording && capture_->lost()) {
      capture_->stop();
      drain();
      if (state_ == State::Recording) endSession(audio::DeviceLost);
    }
  }
  if (idleCapture_ && idleSince_.elapsed() > kJoinMs && openEndpoint_ < 0) idleCapture_.reset();
  // A sink's monitor comes and goes with the sink.
  if (watchEndpoints_) {
    const QStringList now = endpointNames();
    if (now != endpoints_) {
      endpoints_ = now;
      if (state_ == State::Recording) endpointsChanged_ = true;
      else queue([this] { emit LoopbackNoticeB(); });
    }
  } else if (state_ == State::Idle && !idleCapture_) {
    poll_.stop();
  }
  if (poll_.isActive()) startPolling();  // back to the watching pace once a session is over
  if (delivering_) return;
  delivering_ = true;
  while (!events_.empty()) {
    std::vector<std::function<void()>> batch;
    batch.swap(events_);
    for (auto& e : batch) e();
  }
  delivering_ = false;
}

QString ActiveSoundRecorder::FormatTimeEx(int64_t ms, int ShowHours, int ShowMinutes, const QString& Separator,
                                          const QString& FractionSeparator, int Precision) const {
  return audio::formatTimeSeparated(ms, ShowHours != 0, ShowMinutes != 0, Separator, FractionSeparator, Precision);
}

QString ActiveSoundRecorder::FormatTime(int64_t ms, int ShowHours, int ShowFraction) const {
  return audio::formatTimeSeparated(ms, ShowHours != 0, true, QStringLiteral(":"), QStringLiteral("."),
                                    ShowFraction ? 3 : 0);
}

}  // namespace recorder
