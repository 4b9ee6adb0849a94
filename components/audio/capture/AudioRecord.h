#pragma once
// The capture object: the capture devices of the sound server with their sources (ports) and
// input volume, and block capture for the recorders.
//
// Devices: inputs first, then sink monitors (CaptureSources); the default source is current at
// creation. DeviceCount() is the number of devices and reads the server's list afresh; an index
// at or past the end (programs walk 0 to DeviceCount inclusive) reports DeviceCanRecord false
// and an empty name; names are descriptions, with the server's name added where two devices have
// the same description. Sources of the current device are its ports; a device without ports is one
// source named after the device. SourceCount() is the last source index (-1 = none).
//
// Capture: SetFormat, ArraySize (frames per block), StartRecord. The device's thread fills a
// ring of several blocks; on the UI thread (deliverPendingEvents, every kPollMs) the object
// applies the gain control, cuts blocks and raises EndArrayRecord(nBlock) for each full block,
// after which GetRecordedArray gives exactly that block (interleaved 16-bit); Timer(frames since
// the start, peak left, peak right) follows at most every 100 ms while sound arrives, each peak
// as 100 + dBFS clamped to 0-100. Blocks queue while the UI thread is busy; none is lost.
// StopRecord hands over the frames since the last full block as one last, shorter block
// before it returns. A device that goes away (or the sound server with it) ends the capture the
// same way with DeviceLost, then raises Ended(DeviceLost).
//
// Sample counts: MsToSamples(ms) = ms x rate / 1000 frames, rounded to the nearest (halves up);
// SamplesToMs(frames) = frames x 1000 / rate ms, rounded the same way.
// Results: 0 or a negative audio::Error (Decoder.h), also in LastError().
#include "components/audio/capture/AutoGain.h"
#include "components/audio/capture/Capture.h"
#include "components/audio/capture/CaptureSources.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace audio {

class AudioRecord : public QObject {
  Q_OBJECT
public:
  static constexpr int kMinRate = 8000, kMaxRate = 48000;
  // Ten looks a second: the pace of the record display and the time and level readings, and
  // the size of the pieces the server hands over, so that neither side wakes more than that.
  static constexpr int kPollMs = 100;

  // `sources` null = the sound server's (none when no server answers).
  explicit AudioRecord(std::shared_ptr<CaptureSources> sources = {}, QObject* parent = nullptr);
  ~AudioRecord() override;  // stops a running capture (without events)

  // ---- devices and sources ----
  int DeviceCount();
  int Device() const { return device_; }
  void setDevice(int index);
  bool DeviceCanRecord() const { return device_ >= 0 && device_ < int(devices_.size()); }
  QString DeviceName() const;
  // The server's name of the current device, for opening it ("" when none).
  QString DeviceServerName() const;
  // The server's capture devices as they stand now (from its events; no round trip).
  std::vector<CaptureSource> ServerDevices() const { return sources_ ? sources_->list() : std::vector<CaptureSource>{}; }
  int SourceCount() const;
  int Source() const { return source_; }
  void setSource(int index) { source_ = index; }
  QString SourceName() const;
  bool SourceSelected() const;
  void setSourceSelected(bool on);
  // 0-65535, linear to the source's volume; set values are clamped.
  int SourceVolume() const;
  void setSourceVolume(int volume);
  // 0-100, 50 = centre; the volume stays.
  int SourceBalance() const;
  void setSourceBalance(int balance);
  // The directory the object reads (shared with what else needs the same server).
  std::shared_ptr<CaptureSources> sources() const { return sources_; }

  // ---- capture ----
  // 8000-48000 Hz, 1 or 2 channels; BadArgument otherwise (the format stays).
  int SetFormat(int SampleRate, int Channels);
  int SampleRate() const { return format_.sampleRate; }
  int Channels() const { return format_.channels; }
  int64_t ArraySize() const { return arraySize_; }
  void setArraySize(int64_t frames);
  int64_t MsToSamples(int64_t Milliseconds) const;
  int64_t SamplesToMs(int64_t Samples) const;
  int StartRecord();
  // Harmless when idle.
  int StopRecord();
  int LastError() const { return lastError_; }
  bool Recording() const { return capture_ != nullptr; }
  // Frames the device has delivered since StartRecord, also those not yet raised as blocks.
  int64_t FramesArrived() const { return capture_ ? capture_->arrived() : frames_; }

  // The block of the EndArrayRecord being raised.
  void GetRecordedArray(std::vector<int16_t>& Samples) const { Samples = block_; }
  // The newest `Count` samples (interleaved), zeros before the start.
  void GetLastSamples(int Count, std::vector<int16_t>& Samples) const;

  // ---- automatic gain control (applied from the next StartRecord) ----
  bool AGCEnabled() const { return agc_; }
  void setAGCEnabled(bool on) { agc_ = on; }
  int AGCLowLevel() const { return agcLow_; }
  void setAGCLowLevel(int db);
  int AGCHighLevel() const { return agcHigh_; }
  void setAGCHighLevel(int db);
  // Milliseconds per 20 dB of gain change.
  int AGCAttackTime() const { return agcAttack_; }
  void setAGCAttackTime(int ms);

  // Tests: where inputs come from.
  void setInputFactory(Capture::InputFactory factory) { inputFactory_ = std::move(factory); }
  // Peak of a channel as the Timer event reports it: 100 + dBFS, 0-100.
  static int levelOf(int peak);

public slots:
  // Moves what arrived into blocks and raises the events (runs every kPollMs on the UI thread).
  void deliverPendingEvents();

signals:
  void EndArrayRecord(int nBlock);
  void Timer(qint64 CurrentSamples, int LevelLeft, int LevelRight);
  // The capture ended by itself (not by StopRecord), after its last EndArrayRecord.
  void Ended(int Result);

private:
  const CaptureSource* current() const;
  void collect();
  void cutBlocks(bool last);
  void raiseEvents();
  void finish(int result);
  int fail(int code) { return lastError_ = code; }

  void takeServerList();

  std::shared_ptr<CaptureSources> sources_;
  bool ownSources_ = false;  // the server's list, asked for again by DeviceCount while there is none
  std::vector<CaptureSource> devices_;
  int device_ = 0, source_ = 0;

  AudioFormat format_{44100, 2};
  int64_t arraySize_ = 44100;
  bool agc_ = false;
  int agcLow_ = -40, agcHigh_ = -10, agcAttack_ = 4;

  std::unique_ptr<Capture> capture_;
  Capture::InputFactory inputFactory_;
  std::optional<AutoGain> gain_;
  std::vector<float> chunk_;
  std::vector<int16_t> pending_;            // the block being filled
  std::deque<std::vector<int16_t>> ready_;  // full blocks not yet raised
  std::vector<int16_t> block_;              // the block of the event being raised
  std::vector<int16_t> history_;            // the newest samples, a ring
  size_t historyAt_ = 0;
  int64_t frames_ = 0, framesAtTimer_ = 0;
  int peak_[2] = {0, 0};
  int blocks_ = 0;
  bool raising_ = false;
  int lastError_ = 0;
  QTimer poll_;
};

}  // namespace audio
