#pragma once
// Windowed-sinc FIR filters (low pass, high pass, band pass, band stop), linear phase, run by
// FFT convolution (overlap-save). The output runs `latency()` frames behind the input; callers
// drop that many frames at the start and feed as many frames of silence at the end.
#include "components/dsp/Fft.h"
#include "components/dsp/Processor.h"
#include "components/dsp/Window.h"

#include <memory>
#include <vector>

namespace dsp {

enum class FirKind { LowPass, HighPass, BandPass, BandStop };

struct FirShape {
  FirKind kind = FirKind::LowPass;
  double f1Hz = 1000;  // the corner; band filters: the lower edge
  double f2Hz = 4000;  // band filters: the upper edge
  WindowKind window = WindowKind::Hamming;
  int taps = 1023;     // odd (an even count is raised by one)
  double gain = 1;     // pass-band gain (linear)
};

// The impulse response of `shape` at this rate: taps values, symmetric about the middle.
std::vector<float> designFir(const FirShape& shape, int sampleRate);

class FirFilter final : public Processor {
public:
  static constexpr int kMaxTaps = 8191;

  explicit FirFilter(const FirShape& shape) : shape_(shape) {}
  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override;
  int64_t latency() const { return block_ + (taps_ - 1) / 2; }
  int taps() const { return taps_; }

private:
  void runBlock();

  FirShape shape_;
  int taps_ = 1;
  int fftSize_ = 0;
  int block_ = 0;  // new frames per convolution: fftSize - taps + 1
  int channels_ = 0;
  int fill_ = 0;
  std::unique_ptr<RealFft> fft_;
  std::vector<float> response_;                 // spectrum of the taps (re, im)
  std::vector<std::vector<float>> history_;     // per channel: taps - 1 old frames, then the block
  std::vector<std::vector<float>> out_;         // per channel: finished output of the last block
  std::vector<float> spec_, time_;
};

}  // namespace dsp
