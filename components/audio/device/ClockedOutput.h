#pragma once
// Devices without a sound card: a thread renders in blocks of 10 ms and sleeps to keep in step with
// the wall clock, so playback advances in real time. NullOutput throws the sound away; FileOutput
// writes it to a 32-bit float WAV (what would be heard), and may instead be stepped by a test.
#include "components/audio/device/OutputDevice.h"
#include <QFile>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace audio {

class ClockedOutput : public OutputDevice {
public:
  explicit ClockedOutput(const AudioFormat& format);
  ~ClockedOutput() override;
  const AudioFormat& format() const override { return format_; }
  bool start(RenderSource* source) override;
  void stop() override;
  int64_t framesRendered() const override { return rendered_.load(std::memory_order_relaxed); }

protected:
  // Called on the rendering thread with each block.
  virtual void deliver(const float* interleaved, int frames) { (void)interleaved, (void)frames; }
  virtual bool begin() { return true; }
  virtual void end() {}
  bool stepped_ = false;
  void renderBlock(int frames);
  RenderSource* source_ = nullptr;

private:
  void run();
  AudioFormat format_;
  std::vector<float> buffer_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<int64_t> rendered_{0};
};

class NullOutput : public ClockedOutput {
public:
  using ClockedOutput::ClockedOutput;
  Kind kind() const override { return Kind::Null; }
};

class FileOutput : public ClockedOutput {
public:
  // `stepped`: no clock thread; the sound advances only through advance().
  FileOutput(const AudioFormat& format, QString path, bool stepped);
  ~FileOutput() override;
  Kind kind() const override { return Kind::File; }
  bool isStepped() const override { return stepped_; }
  const QString& path() const { return path_; }
  // Stepped device: renders `frames` frames now, on the calling thread. False when not started.
  bool advance(int64_t frames);

protected:
  bool begin() override;
  void deliver(const float* interleaved, int frames) override;
  void end() override;

private:
  void writeHeader(uint32_t dataBytes);
  QString path_;
  QFile file_;
  uint64_t dataBytes_ = 0;
};

}  // namespace audio
