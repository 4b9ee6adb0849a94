#pragma once
// One recording into the editor: the input device, the ring its capture thread fills, and a take
// file in the work folder that the UI thread fills from the ring (with the gain control applied).
// Captures through the suite's one capture path (audio::Capture).
#include "components/audio/capture/AutoGain.h"
#include "components/audio/capture/Capture.h"

#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EditorRecorder;
namespace platform {
class NotedTemporary;
}

class EditorRecording {
public:
  using InputFactory = audio::Capture::InputFactory;
  // How long the input may deliver nothing before the recording counts as ended by itself.
  static constexpr int kStallMs = 2000;
  static constexpr int kFirstSoundMs = 6000;

  EditorRecording(const audio::AudioFormat& format, const QString& workFolder, const EditorRecorder& settings);
  ~EditorRecording();

  // Opens the input and starts capturing; 0 or a negative audio::Error.
  int start(const QString& source, const InputFactory& open);
  // UI thread: moves what arrived into the take. False when the recording cannot go on (the
  // input stopped delivering, or the take cannot be written).
  bool drain();
  // Stops the input and keeps what it delivered up to here.
  void stop();

  // Why drain() gave false: DiskFull or WriteFailed (the take), DeviceLost (the input); else Ok.
  int endReason() const;
  int64_t frames() const { return frames_; }
  uint64_t droppedFrames() const { return capture_.droppedFrames(); }
  // Reads the take back (after stop()).
  int64_t read(int64_t pos, int64_t count, float* out);

private:
  bool flush();

  audio::AudioFormat format_;
  audio::Capture capture_;
  std::optional<audio::AutoGain> gain_;
  // Declared first, so that it goes (with the file) after the file is closed.
  std::unique_ptr<platform::NotedTemporary> takeName_;
  QFile take_;
  std::vector<float> chunk_;
  int64_t frames_ = 0;
  bool writeFailed_ = false;
  int writeError_ = 0;
  int64_t arrivedSeen_ = 0;
  QElapsedTimer sinceArrival_;
};
