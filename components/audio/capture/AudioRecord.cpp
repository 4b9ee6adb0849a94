/*
 * Turns a device's sound into numbered 16-bit blocks and level readings. On each timer tick
 * collect() drains Capture's ring through the gain control into pending_, cutBlocks() moves full
 * blocks to ready_, and raiseEvents() hands them out one at a time in block_. A stop and a lost
 * device both end in finish(), which runs the same path once more and adds the short remainder.
 * The device half works on devices_, a copy of the server's list that device_ points into by
 * index. Format and gain settings belong before StartRecord(), which sizes the buffers and builds
 * the gain control from them.
 */
#include "components/audio/capture/AudioRecord.h"

#include "components/audio/Decoder.h"
#include "components/audio/PcmConvert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace audio {

namespace {

constexpr int kChunkFrames = 4096;
constexpr int kRingSeconds = 10;
constexpr int kRingBlocks = 3;
constexpr int kHistorySeconds = 2;

}  // namespace

// ownSources_ tests the member, which is declared and so initialised first; the argument has
// already been moved from.
AudioRecord::AudioRecord(std::shared_ptr<CaptureSources> sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), ownSources_(!sources_) {
  if (ownSources_) sources_ = CaptureSources::pulse();
  takeServerList();
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &AudioRecord::deliverPendingEvents);
}

AudioRecord::~AudioRecord() {
  poll_.stop();
  capture_.reset();  // stops the device
}

// ---- devices and sources ----

// The list, with the server's default source current.
void AudioRecord::takeServerList() {
  if (sources_) {
    devices_ = sources_->list();
    const QString def = sources_->defaultSource();
    for (size_t i = 0; i < devices_.size(); ++i)
      if (devices_[i].name == def) device_ = int(i);
  }
  // Runs also when no name matched: device_ then keeps its index, and source_ still has to be set
  // for it.
  setDevice(device_);
}

int AudioRecord::DeviceCount() {
  // A server that was not there (or too busy to answer) at creation is asked again.
  if (!sources_ && ownSources_ && (sources_ = CaptureSources::pulse())) takeServerList();
  if (!sources_) return 0;
  // The name is copied before devices_ is replaced, since current() points into the old list.
  const QString name = DeviceServerName();
  devices_ = sources_->list();
  // The current device stays current when the list around it changes.
  for (size_t i = 0; i < devices_.size() && !name.isEmpty(); ++i)
    if (devices_[i].name == name) device_ = int(i);
  return int(devices_.size());
}

// Takes any index; one outside the list leaves no current device and source 0. Otherwise the
// source starts at the device's active port.
void AudioRecord::setDevice(int index) {
  device_ = index;
  const CaptureSource* d = current();
  source_ = d && d->activePort > 0 ? d->activePort : 0;
}

// The pointer is into devices_ and holds only until that list is read again. A non-null result
// also means sources_ is set, because devices_ is filled only from it; the source methods below
// rely on this.
const CaptureSource* AudioRecord::current() const { return DeviceCanRecord() ? &devices_[size_t(device_)] : nullptr; }

// Two devices that describe themselves alike are told apart by their server names.
QString AudioRecord::DeviceName() const {
  const CaptureSource* d = current();
  if (!d) return {};
  auto shown = [](const CaptureSource& s) { return s.description.isEmpty() ? s.name : s.description; };
  const QString name = shown(*d);
  const bool twin = std::any_of(devices_.begin(), devices_.end(),
                                [&](const CaptureSource& s) { return &s != d && shown(s) == name; });
  return twin ? name + " (" + d->name + ")" : name;
}

QString AudioRecord::DeviceServerName() const {
  const CaptureSource* d = current();
  return d ? d->name : QString();
}

int AudioRecord::SourceCount() const {
  const CaptureSource* d = current();
  if (!d) return -1;
  return d->ports.empty() ? 0 : int(d->ports.size()) - 1;
}

QString AudioRecord::SourceName() const {
  const CaptureSource* d = current();
  if (!d || source_ < 0 || source_ > SourceCount()) return {};
  return d->ports.empty() ? DeviceName() : d->ports[size_t(source_)].description;
}

bool AudioRecord::SourceSelected() const {
  const CaptureSource* d = current();
  if (!d || source_ < 0 || source_ > SourceCount()) return false;
  // A device without ports is its own single source, so it counts as selected.
  if (d->ports.empty()) return true;
  for (const CaptureSource& s : sources_->list())  // the server's state now, not the listing's
    if (s.name == d->name) return s.activePort == source_;
  return false;
}

void AudioRecord::setSourceSelected(bool on) {
  const CaptureSource* d = current();
  // Switching off does nothing: a port is left only by selecting another one.
  if (!on || !d || d->ports.empty() || source_ < 0 || source_ > SourceCount()) return;
  sources_->setActivePort(d->name, d->ports[size_t(source_)].name);
}

int AudioRecord::SourceVolume() const {
  const CaptureSource* d = current();
  if (!d) return 0;
  for (const CaptureSource& s : sources_->list())
    if (s.name == d->name) return s.volume;
  // The device has gone from the server's present list, so the value from the last listing stands
  // in.
  return d->volume;
}

void AudioRecord::setSourceVolume(int volume) {
  if (const CaptureSource* d = current()) sources_->setVolume(d->name, std::clamp(volume, 0, 65535));
}

int AudioRecord::SourceBalance() const {
  const CaptureSource* d = current();
  if (!d) return 50;
  for (const CaptureSource& s : sources_->list())
    if (s.name == d->name) return s.balance;
  return d->balance;
}

void AudioRecord::setSourceBalance(int balance) {
  if (const CaptureSource* d = current()) sources_->setBalance(d->name, std::clamp(balance, 0, 100));
}

// ---- format and settings ----

int AudioRecord::SetFormat(int SampleRate, int Channels) {
  if (SampleRate < kMinRate || SampleRate > kMaxRate || (Channels != 1 && Channels != 2)) return fail(BadArgument);
  format_ = AudioFormat{SampleRate, Channels};
  return fail(Ok);
}

void AudioRecord::setArraySize(int64_t frames) { arraySize_ = std::max<int64_t>(1, frames); }

int64_t AudioRecord::MsToSamples(int64_t Milliseconds) const {
  // Adding 500 before the division rounds halves up: 5 ms at 44100 Hz is 220.5 frames and gives
  // 221. Negative results become 0.
  return std::max<int64_t>(0, (Milliseconds * format_.sampleRate + 500) / 1000);
}

int64_t AudioRecord::SamplesToMs(int64_t Samples) const {
  return std::max<int64_t>(0, (Samples * 1000 + format_.sampleRate / 2) / format_.sampleRate);
}

void AudioRecord::setAGCLowLevel(int db) { agcLow_ = std::clamp(db, -92, 0); }
void AudioRecord::setAGCHighLevel(int db) { agcHigh_ = std::clamp(db, -92, 0); }
void AudioRecord::setAGCAttackTime(int ms) { agcAttack_ = std::clamp(ms, 1, 60000); }

// Full scale is 32768, so a peak of 32768 gives 100 and 16384 (about -6 dB) gives 94. Zero is
// answered first because its logarithm is not finite.
int AudioRecord::levelOf(int peak) {
  if (peak <= 0) return 0;
  const double db = 20.0 * std::log10(double(peak) / 32768.0);
  return std::clamp(int(std::lround(100.0 + db)), 0, 100);
}

// ---- capture ----

int AudioRecord::StartRecord() {
  if (capture_) return fail(Busy);
  if (!inputFactory_) {
    if (!sources_) return fail(NoServer);
    if (!DeviceCanRecord()) return fail(NoDevice);
  }
  // The larger of ten seconds and three blocks: at 44100 Hz that is 441000 frames, but blocks of
  // 200000 frames raise it to 600000.
  const int64_t ringFrames = std::max<int64_t>(int64_t(format_.sampleRate) * kRingSeconds, arraySize_ * kRingBlocks);
  auto capture = std::make_unique<Capture>(format_, ringFrames);
  capture->setFragmentMs(kPollMs);  // no sooner than the events need it
  capture->setSixteenBits(true);     // the blocks are 16-bit
  // The new capture stays local until it has started, so a failure leaves Recording() false and
  // the previous recording's last samples readable.
  if (int rc = capture->start(DeviceServerName(), inputFactory_)) return fail(rc);
  capture_ = std::move(capture);
  const size_t ch = size_t(format_.channels);
  chunk_.resize(size_t(kChunkFrames) * ch);
  pending_.clear();
  ready_.clear();
  block_.clear();
  history_.assign(size_t(format_.sampleRate) * kHistorySeconds * ch, 0);
  historyAt_ = 0;
  frames_ = framesAtTimer_ = 0;
  peak_[0] = peak_[1] = 0;
  blocks_ = 0;
  gain_.reset();
  if (agc_) gain_.emplace(format_.sampleRate, format_.channels, agcLow_, agcHigh_, agcAttack_);
  poll_.start();
  return fail(Ok);
}

int AudioRecord::StopRecord() {
  if (!capture_) return Ok;  // idle, or already ended by a lost device (LastError keeps why)
  finish(Ok);
  return lastError_;
}

// Needs a running capture. The order matters: the device stops first so that collect() can take
// everything it delivered, and capture_ is cleared before the events so that a StopRecord() from a
// handler returns at once.
void AudioRecord::finish(int result) {
  poll_.stop();
  capture_->stop();  // returns after the device's last delivery
  collect();
  capture_.reset();
  cutBlocks(true);
  // The last blocks go out before the caller goes on, also from inside an event handler.
  const bool outer = raising_;
  raising_ = true;
  while (!ready_.empty()) {
    block_ = std::move(ready_.front());
    ready_.pop_front();
    emit EndArrayRecord(++blocks_);
  }
  raising_ = outer;
  // Set after the events, so that calls made by their handlers cannot replace the result.
  lastError_ = result;
}

void AudioRecord::collect() {
  if (!capture_) return;
  const int ch = format_.channels;
  for (;;) {
    const int64_t got = capture_->read(chunk_.data(), kChunkFrames);
    if (got <= 0) break;
    // Gain is applied to the float samples before rounding, so blocks, peaks and history all hold
    // the adjusted sound.
    if (gain_) gain_->process(chunk_.data(), got);
    const size_t n = size_t(got) * size_t(ch);
    const size_t at = pending_.size();
    pending_.resize(at + n);
    // Taken after the resize, which may move the buffer.
    const int16_t* in = pending_.data() + at;
    toPcm16(chunk_.data(), pending_.data() + at, int64_t(n));
    if (ch == 2) {
      int l = peak_[0], r = peak_[1];
      for (size_t i = 0; i + 1 < n; i += 2) {
        // Widening to int first lets -32768 become 32768, which 16 bits cannot hold.
        l = std::max(l, std::abs(int(in[i])));
        r = std::max(r, std::abs(int(in[i + 1])));
      }
      peak_[0] = l, peak_[1] = r;
    } else {
      int m = peak_[0];
      for (size_t i = 0; i < n; ++i) m = std::max(m, std::abs(int(in[i])));
      peak_[0] = peak_[1] = m;
    }
    // The newest samples, in at most two copies around the ring's end.
    const size_t keep = std::min(n, history_.size());
    const int16_t* from = in + (n - keep);
    // historyAt_ is where the next sample goes. In a ring of 10 with historyAt_ at 8, four samples
    // fill places 8 and 9, then 0 and 1, and historyAt_ becomes 2.
    const size_t first = std::min(keep, history_.size() - historyAt_);
    std::copy_n(from, first, history_.begin() + std::ptrdiff_t(historyAt_));
    std::copy_n(from + first, keep - first, history_.begin());
    historyAt_ = (historyAt_ + keep) % history_.size();
    frames_ += got;
    // Comes last in the round because erasing from pending_ invalidates `in`.
    cutBlocks(false);
  }
}

void AudioRecord::cutBlocks(bool last) {
  // arraySize_ is read at each cut, so a new size also applies to samples already pending. With
  // 200 samples to a block, 450 pending give two blocks and leave 50.
  const size_t blockSamples = size_t(arraySize_) * size_t(format_.channels);
  while (pending_.size() >= blockSamples) {
    ready_.emplace_back(pending_.begin(), pending_.begin() + std::ptrdiff_t(blockSamples));
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(blockSamples));
  }
  if (last && !pending_.empty()) ready_.push_back(std::exchange(pending_, {}));
}

void AudioRecord::raiseEvents() {
  if (raising_) return;  // a handler is running (and may be in DoEvents): the outer loop goes on
  raising_ = true;
  while (!ready_.empty()) {
    block_ = std::move(ready_.front());
    ready_.pop_front();
    emit EndArrayRecord(++blocks_);
  }
  // A handler may have stopped the capture during the loop above; no Timer follows then, nor when
  // nothing new has arrived.
  if (capture_ && frames_ > framesAtTimer_) {
    framesAtTimer_ = frames_;
    const int left = levelOf(peak_[0]), right = levelOf(peak_[1]);
    // Cleared after reading, so each Timer reports the peak since the one before.
    peak_[0] = peak_[1] = 0;
    emit Timer(frames_, left, right);
  }
  raising_ = false;
}

void AudioRecord::deliverPendingEvents() {
  if (!capture_) return;
  collect();
  // Checked after collecting; finish() then hands out what is left before Ended is raised.
  if (capture_->lost()) {
    finish(DeviceLost);
    emit Ended(DeviceLost);
    return;
  }
  raiseEvents();
}

void AudioRecord::GetLastSamples(int Count, std::vector<int16_t>& Samples) const {
  Samples.assign(size_t(std::max(0, Count)), 0);
  // Before the ring has filled once, only the samples delivered so far count: with 3 of 5 wanted
  // samples there, two zeros come first.
  const size_t have = std::min(history_.size(), size_t(frames_) * size_t(format_.channels));
  const size_t n = std::min(Samples.size(), have);
  // Adding the ring's size before subtracting n keeps the unsigned index from wrapping below zero.
  // With no history yet n is 0, so the modulo never sees an empty ring.
  for (size_t i = 0; i < n; ++i)
    Samples[Samples.size() - n + i] = history_[(historyAt_ + history_.size() - n + i) % history_.size()];
}

}  // namespace audio
