#pragma once
// Spectral noise reduction ("de-hiss") from a noise profile. The profile is the mean power of each
// frequency bin over a stretch of noise alone. In every frame a bin whose power, averaged over
// `smoothingHz` around it, stays below twice the profile's level (+6 dB) is taken as noise and
// turned down to `noiseGainDb`; a louder bin passes unchanged. Each bin's gain moves towards its
// new value with the time constant `attackDecaySeconds` (0 = at once), which keeps short gaps in
// a sound from fluttering.
#include "components/dsp/FftProcessing.h"
#include "components/dsp/Window.h"

namespace dsp {

struct NoiseReductionSettings {
  WindowKind window = WindowKind::Hanning;
  int windowSize = 1024;        // samples, at least 4
  double noiseGainDb = -40;     // what noise is turned down to
  double smoothingHz = 370;     // width over which a bin's power is averaged before the decision
  double attackDecaySeconds = 0.2;
};

class NoiseReduction final : public SpectralProcessor {
public:
  explicit NoiseReduction(const NoiseReductionSettings& s);
  // The noise alone: interleaved samples of the channel count given to prepare(). Call after
  // prepare(); a profile shorter than the window is padded with silence.
  void setProfile(const float* interleaved, int64_t frames);

protected:
  void prepared() override;
  void processFrame(float* const* spectra) override;

private:
  void smooth(const std::vector<float>& in, std::vector<float>& out) const;

  NoiseReductionSettings s_;
  float floor_ = 0.01f;
  float keep_ = 0;    // share of the old gain kept at each hop
  int halfWidth_ = 0; // bins on each side in the power average
  std::vector<std::vector<float>> threshold_;  // per channel and bin: power above which sound passes
  std::vector<std::vector<float>> gain_;       // per channel and bin
  bool first_ = true;
  std::vector<float> power_, smoothed_;
};

}  // namespace dsp
