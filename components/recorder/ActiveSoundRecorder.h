#pragma once
// The sound recorder control the recorder programs host: input devices with their channels and
// record volumes, loopback endpoints (what a sink of the sound server plays), recording sessions
// encoded by EncodeFormatKind straight into a file (or held in memory), with pause and continue,
// level events, meters and a live display.
//
// Calls return 0 on success, another number otherwise; LastError() tells why a session failed.
// Codes of the recording members (audio::Error, Decoder.h, and two of this control; the CD
// members have their own table, ActiveSoundRecorderCd.h):
//   -20 no sound server          -21 no such device, endpoint or channel
//   -22 the device went away     -23 the disk is full (the file keeps what fitted)
//    -5 the file cannot be made  -6 a setting the encoder refuses
//    -7 busy (already recording) -13 not available (codec recording)
//   -24 the file or its folder was removed while recording (the session's rescued() names
//       where its sound was copied)
//  -155 loopback not supported   -184 endpoint in exclusive use by another program
// The last two come only through the settings below (tests): under SOFTWARE\AudioSuite\Recorder,
// "SystemSupport" (a number CheckSystemSupport returns) and "ExclusiveEndpoint" (non-zero: every
// endpoint start gives -184).
//
// Events arrive on the UI thread after the call that caused them has returned, in this order for
// a session: RecordingStarted, RecordingSize/RecordingDuration/VuLevels while it runs (size and
// duration at least once a second, pauses not counted), RecordingPaused and RecordingResumed,
// RecordingFinalizing, then RecordingStopped(1) on success or RecordingStopped(0) with LastError
// set. Every stop returns with the file complete and closed. The loopback notices: A when an
// endpoint starts, C when it stops, B when the list of endpoints changes (held back while a
// track records).
//
// Encoders: the control's own EncodeFormats catalogue (EncodeFormats(), the suite's one list of
// EncodeFormatKind). EncodeFormat is its FormatKind and decides the kind of the next session;
// MP3EncodeMode and MP3CBRBitrate are its MP3 settings. StartRecording's bits choose the WAV
// width (8, 16, 24 or 32); loopback tracks take the catalogue's modes. A rate or channel count
// the encoder cannot take is written at the nearest it takes (MPEG rates and bit rates:
// Encoder.h; WMA at most 48000 Hz and 2 channels; 8SVX mono).
//
// Time texts: FormatTimeEx(83456, 0, 1, ":", ".", 3) == "01:23.456" (hours when ShowHours,
// minutes when ShowMinutes, else the seconds run on; Precision digits of the fraction, cut);
// FormatTime(83456, 0, 0) == "01:23" (minutes run past 59 without hours; ShowHours gives
// "00:01:23"; ShowFraction non-zero adds ".456").
#include "components/audio/EncodeFormats.h"
#include "components/audio/capture/AudioRecord.h"
#include "components/audio/capture/Capture.h"
#include "components/recorder/ActiveSoundRecorderCd.h"
#include "components/recorder/RecorderSession.h"
#include "components/recorder/VuMeters.h"

#include <QString>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace recorder {

class ActiveSoundRecorder;

enum RecorderCode : int { NotSupported = -155, ExclusiveUse = -184 };
enum LoopbackDeviceKind : int { KindCapture = 1, KindPlayback = 2 };

class LoopbackDevices {
public:
  explicit LoopbackDevices(ActiveSoundRecorder& r) : r_(r) {}
  // Kind 2: the server's sinks (endpoints); kind 1: the capture devices. 0, count in `count`.
  int DeviceCount(int kind, int& count);
  QString DeviceName(int index, int kind);
  // Opens endpoint `index` of `kind` for recording; 0, NoDevice, or -184.
  int StartDevice(int index, int kind, int a = 1, int b = 0, int c = 0);
  // Harmless when nothing is open.
  int StopDevice(int index, int kind, int a = 1);

private:
  ActiveSoundRecorder& r_;
};

class AuxSettings {
public:
  int SetOption(int value) { option_ = value; return 0; }
  int Option() const { return option_; }

private:
  int option_ = 0;
};

class Session {
public:
  explicit Session(ActiveSoundRecorder& r) : r_(r) {}
  // Frees a finished session (its sound in memory); never ends a running or paused one (Busy).
  int Free();

private:
  ActiveSoundRecorder& r_;
};

class ActiveSoundRecorder : public ActiveSoundRecorderCd {
  Q_OBJECT
public:
  static constexpr int kPollMs = 100;  // ten looks a second while a session records: the displays' pace
  static constexpr int kWatchMs = 500;  // the endpoint list looked at while nothing records
  static constexpr int kProgressMs = 500;  // size and duration events at least this often
  static constexpr int kJoinMs = 1000;     // a track started within this of the last one joins it

  // `sources` null = the sound server's.
  explicit ActiveSoundRecorder(QObject* parent = nullptr, std::shared_ptr<audio::CaptureSources> sources = {});
  ~ActiveSoundRecorder() override;  // stops a running session and finishes its file

  int InitRecorder(QWidget* host, int a = 0, int b = -1);
  int LastError() const { return lastError_; }

  // ---- encoders ----
  audio::EncodeFormats& EncodeFormats() { return formats_; }
  int EncodeFormat() const { return formats_.FormatKind; }
  void setEncodeFormat(int kind) { formats_.FormatKind = kind; }
  int SessionEncodeFormat() const { return sessionFormat_; }
  void setSessionEncodeFormat(int kind) { sessionFormat_ = kind; }
  // 1 = constant bit rate (MP3CBRBitrate bit/s), 0 = the preset (MP3Preset, ripping).
  int MP3EncodeMode() const { return formats_.MP3.EncodeMode; }
  void setMP3EncodeMode(int mode) { formats_.MP3.EncodeMode = mode; }
  int MP3CBRBitrate() const { return formats_.MP3.CBRBitrate; }
  void setMP3CBRBitrate(int bitsPerSecond) { formats_.MP3.CBRBitrate = bitsPerSecond; }
  // The installed codecs and their formats, for the codec chooser.
  audio::AcmEncoder& ACMCodecs() { return formats_.ACM; }
  // Recording through an installed codec: not available here (Unsupported).
  int StartRecordingACM(int codec, int format, const QString& path);

  // ---- input side ----
  int InputDeviceCount();
  QString InputDeviceName(int index);
  int SelectInputDevice(int index);
  int SelectedInputDevice() const { return inputDevice_; }
  int InputChannelCount(int device);
  QString InputChannelName(int device, int channel);
  int InputChannelCurrent(int device);
  int SelectInputChannel(int device, int channel);
  // 0-100; a device or channel of -1 is harmless (0, no change).
  int InputChannelVolume(int device, int channel);
  int SetInputChannelVolume(int device, int channel, int volume);

  // ---- loopback ----
  int CheckSystemSupport(int feature);
  LoopbackDevices& loopbackDevices() { return loopback_; }
  int InitLoopback(QWidget* host);
  int StartLoopbackRecording(int index, const QString& path);
  int StopLoopbackRecording();
  AuxSettings& auxSettings() { return aux_; }
  // The server's name of the monitor that endpoint `index` records ("" when none).
  QString EndpointSourceName(int index) const { return endpointSource(index); }

  // ---- sessions ----
  // 0: the next StartRecording begins a new session (a paused one is finished first);
  // 1: it continues the paused session in the same file.
  int PrepareSession(int mode);
  // `path` "" = in memory. 0 or a code; a second start while recording gives Busy.
  int StartRecording(int rate, int channels, int bits, const QString& path);
  int PauseRecording();
  int StopRecording();
  Session& session() { return session_; }
  bool Recording() const { return state_ == State::Recording; }
  bool Paused() const { return state_ == State::Paused; }
  // The current (or last) session, for reading back a session held in memory.
  const RecorderSession* currentSession() const { return current_.get(); }

  // ---- meters and display ----
  VuMeters& vuMeters() { return meters_; }
  LiveDisplay& liveDisplay() { return live_; }

  // Time texts (see above).
  QString FormatTimeEx(int64_t ms, int ShowHours, int ShowMinutes, const QString& Separator,
                       const QString& FractionSeparator, int Precision) const;
  QString FormatTime(int64_t ms, int ShowHours, int ShowFraction) const;

  // Tests: where inputs come from.
  void setInputFactory(audio::Capture::InputFactory factory) { inputFactory_ = std::move(factory); }

public slots:
  // Moves captured sound into the session and raises queued events (runs every kPollMs).
  void deliverPendingEvents();

signals:
  void RecordingStarted();
  void RecordingPaused();
  void RecordingResumed();
  void RecordingFinalizing();
  void RecordingStopped(int Result);
  void RecordingSize(qint64 Bytes);
  void RecordingDuration(qint64 Milliseconds);
  void VuLevels(int Left, int Right);
  void SessionNotice(int Notice);
  void LoopbackNoticeA();
  void LoopbackNoticeB();
  void LoopbackNoticeC();

private:
  friend class LoopbackDevices;
  friend class Session;
  enum class State { Idle, Recording, Paused };

  int fail(int code) { return lastError_ = code; }
  void queue(std::function<void()> event);
  // `bits` 0: the WAV width of the catalogue's mode.
  std::optional<audio::EncodeSettings> settingsFor(int rate, int channels, int bits) const;
  audio::AudioRecord& devices();
  bool present(const QString& source);
  void startPolling();
  int begin(const QString& source, int rate, int channels, int bits, const QString& path);
  int startCapture(const audio::AudioFormat& format);
  void drain();
  void endSession(int error);
  void reportProgress(bool force);
  std::vector<audio::CaptureSource> endpoints() const;
  QStringList endpointNames() const;
  void listEndpoints() const;
  const std::vector<audio::CaptureSource>& listedEndpoints() const;
  QString endpointSource(int index) const;

  std::shared_ptr<audio::CaptureSources> sources_;
  std::unique_ptr<audio::AudioRecord> devices_;  // made on first use: the CD members need no server
  LoopbackDevices loopback_{*this};
  AuxSettings aux_;
  Session session_{*this};
  VuMeters meters_;
  LiveDisplay live_;

  audio::EncodeFormats formats_;
  int sessionFormat_ = audio::KindWav;
  int inputDevice_ = 0;
  QString inputSource_;  // the server's name of the chosen input ("" = none chosen)
  int lastError_ = 0;

  State state_ = State::Idle;
  bool continueNext_ = false;
  QString source_;  // capture source of the session
  std::unique_ptr<RecorderSession> current_;
  std::unique_ptr<audio::Capture> capture_;
  // The started endpoint's capture between two of its tracks, and since when it waits.
  std::unique_ptr<audio::Capture> idleCapture_;
  QString idleSource_;
  QElapsedTimer idleSince_;
  audio::Capture::InputFactory inputFactory_;
  std::vector<float> chunk_;
  int64_t reportedAt_ = -1;

  int openEndpoint_ = -1;
  bool watchEndpoints_ = false;  // from InitLoopback on
  QStringList endpoints_;
  bool endpointsChanged_ = false;
  // The endpoints as the program last counted them: what its indexes mean.
  mutable std::vector<audio::CaptureSource> listed_;
  mutable bool endpointsListed_ = false;

  std::vector<std::function<void()>> events_;
  bool delivering_ = false;
  QTimer poll_;
};

}  // namespace recorder
