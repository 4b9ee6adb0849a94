#pragma once
// A fake sound input for recording tests: it delivers a known tone from a thread of its own, in
// 10 ms blocks at real time, until stop() or until it "goes away" (delivers nothing more, as a
// removed device does).
#include "components/audio/device/InputDevice.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace suite::test {

inline float toneAt(int64_t frame, double hz, double amplitude, int rate) {
  return float(amplitude * std::sin(2 * M_PI * hz * double(frame) / rate));
}

class FakeInput : public audio::InputDevice {
public:
  FakeInput(const audio::AudioFormat& f, double hz, double amplitude) : format_(f), hz_(hz), amp_(amplitude) {}
  ~FakeInput() override { stop(); }
  const audio::AudioFormat& format() const override { return format_; }
  const QString& sourceName() const override { return name_; }
  int64_t framesCaptured() const override { return frames_; }
  bool start(audio::CaptureTarget* target) override {
    run_ = true;
    thread_ = std::thread([this, target] {
      const int block = format_.sampleRate / 100;
      std::vector<float> x(size_t(block * format_.channels));
      while (run_) {
        if (!gone_) {
          for (int f = 0; f < block; ++f)
            for (int c = 0; c < format_.channels; ++c) x[size_t(f * format_.channels + c)] = sampleAt(frames_ + f);
          target->captured(x.data(), block);
          frames_ += block;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    return true;
  }
  void stop() override {
    run_ = false;
    if (thread_.joinable()) thread_.join();
  }
  float sampleAt(int64_t frame) const { return toneAt(frame, hz_, amp_, format_.sampleRate); }
  void vanish() { gone_ = true; }

private:
  audio::AudioFormat format_;
  double hz_, amp_;
  QString name_ = "fake";
  std::atomic<bool> run_{false}, gone_{false};
  std::atomic<int64_t> frames_{0};
  std::thread thread_;
};

}  // namespace suite::test
