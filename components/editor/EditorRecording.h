#pragma once
// One recording into the editor: the input device, the ring its capture thread fills, and a take
// file in the work folder that the UI thread fills from the ring (with the gain control applied).
// The capture callback only copies into the ring; it never waits for the UI thread.
#include "components/audio/device/InputDevice.h"
#include "components/editor/AutoGain.h"
#include "components/editor/CaptureRing.h"

#include <QElapsedTimer>
#include <QTemporaryFile>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EditorRecorder;

class EditorRecording : public audio::CaptureTarget {
public:
  using InputFactory = std::function<std::unique_ptr<audio::InputDevice>(const QString& source,
                                                                          const audio::AudioFormat& format, int* error)>;
  // How long the input may deliver nothing before the recording counts as ended by itself.
  static constexpr int kStallMs = 2000;
  static constexpr int kFirstSoundMs = 6000;

  EditorRecording(const audio::AudioFormat& format, const QString& workFolder, const EditorRecorder& settings);
  ~EditorRecording() override;

  // Opens the input and starts capturing; 0 or a negative audio::Error.
  int start(const QString& source, const InputFactory& open);
  // UI thread: moves what arrived into the take. False when the recording cannot go on (the
  // input stopped delivering, or the take cannot be written).
  bool drain();
  // Stops the input and keeps what it delivered up to here.
  void stop();

  int64_t frames() const { return frames_; }
  uint64_t droppedFrames() const { return ring_.dropped() / uint64_t(format_.channels); }
  // Reads the take back (after stop()).
  int64_t read(int64_t pos, int64_t count, float* out);

  void captured(const float* interleaved, int frames) noexcept override;

private:
  bool flush();

  audio::AudioFormat format_;
  CaptureRing ring_;
  std::optional<AutoGain> gain_;
  QTemporaryFile take_;
  std::vector<float> chunk_;
  int64_t frames_ = 0;
  bool writeFailed_ = false;
  std::atomic<int64_t> arrived_{0};
  int64_t arrivedSeen_ = 0;
  QElapsedTimer sinceArrival_;
  std::unique_ptr<audio::InputDevice> device_;
};
