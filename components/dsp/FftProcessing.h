#pragma once
// Short-time spectral processing: the sound is cut into overlapping windowed frames (hop = a
// quarter of the window), each frame of every channel goes through the FFT, a derived class
// changes the spectra, and the frames are put back together by overlap-add, divided by the sum
// of the overlapping windows so that an unchanged spectrum gives the input back exactly.
// The output runs `latency()` frames behind the input (the window's length); callers drop that
// many frames at the start and feed as many frames of silence at the end.
#include "components/dsp/Fft.h"
#include "components/dsp/Processor.h"

#include <memory>
#include <vector>

namespace dsp {

class SpectralProcessor : public Processor {
public:
  // `window`: the analysis window (periodic), at least 4 values; the FFT is the next power of two.
  explicit SpectralProcessor(std::vector<float> window);
  ~SpectralProcessor() override;

  void prepare(int sampleRate, int channels) override;
  void process(float* interleaved, int64_t frames) override;
  void reset() override;
  int64_t latency() const { return int64_t(window_.size()); }

  int fftSize() const { return fftSize_; }
  int bins() const { return fftSize_ / 2 + 1; }
  double binHz(int bin) const { return double(bin) * rate_ / fftSize_; }
  int hop() const { return hop_; }
  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }

protected:
  // One frame: spectra[c] holds 2 * bins() floats (re, im) of channel c, to be changed in place.
  virtual void processFrame(float* const* spectra) = 0;
  // Called at the end of prepare(), once the sizes are known.
  virtual void prepared() {}
  // The windowed spectrum of `window().size()` samples of one channel (stride apart) into out.
  void analyse(const float* samples, int stride, float* out);
  const std::vector<float>& window() const { return window_; }

private:
  void runFrame();

  std::vector<float> window_;
  int hop_ = 1;
  int fftSize_ = 4;
  std::unique_ptr<RealFft> fft_;
  int rate_ = 0;
  int channels_ = 0;
  int fill_ = 0;                           // input frames since the last spectral frame
  std::vector<std::vector<float>> in_;     // per channel: the latest window of input
  std::vector<std::vector<float>> acc_;    // per channel: overlap-add accumulator
  std::vector<std::vector<float>> out_;    // per channel: finished output of the current hop
  std::vector<std::vector<float>> spec_;   // per channel: spectrum of the current frame
  std::vector<float*> specPtr_;
  std::vector<float> frame_, time_;        // FFT work areas
  std::vector<float> norm_;                // 1 / sum of the overlapping windows, per hop position
};

}  // namespace dsp
