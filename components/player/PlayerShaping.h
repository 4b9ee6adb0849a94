#pragma once
// What a player panel sends to player 0 to shape the sound live, and the seven-band table the
// panels share. The player sits behind an interface so a panel's calls can be read back;
// Amp3djShaping is the real one.
#include <array>
#include <cstdint>
#include <optional>

namespace player {

class Amp3dj;

constexpr int kBands = 7;
constexpr std::array<int32_t, kBands> kBandCentreHz{300, 800, 1500, 2500, 5000, 8000, 12000};
// Bandwidth in semitones and the flag the bands are created with.
constexpr int16_t kBandWidth = 12;
constexpr int32_t kBandFlag = 1;

class PlayerShaping {
public:
  virtual ~PlayerShaping() = default;
  virtual void EqualizerBandCreate(int16_t band, int32_t centreHz, int16_t bandwidth, int32_t flag) = 0;
  virtual void EqualizerBandSetGain(int16_t band, double gain) = 0;
  virtual void SetPitch(int16_t value) = 0;
  virtual void SetTempo(float value) = 0;
  virtual void DmoEffectEnable(int16_t effect, int16_t onOff) = 0;
};

// Player 0 of the player control; results are not read.
class Amp3djShaping : public PlayerShaping {
public:
  explicit Amp3djShaping(Amp3dj& p) : p_(p) {}
  void EqualizerBandCreate(int16_t band, int32_t centreHz, int16_t bandwidth, int32_t flag) override;
  void EqualizerBandSetGain(int16_t band, double gain) override;
  void SetPitch(int16_t value) override;
  void SetTempo(float value) override;
  void DmoEffectEnable(int16_t effect, int16_t onOff) override;

private:
  Amp3dj& p_;
};

// A band slider holds the negated gain of its band (its top end, the minimum, is +15).
inline double gainOfBandSlider(int value) { return -value; }
inline int bandSliderValueForGain(int gain) { return -gain; }

// The one-time creation at the first loaded sound: the seven bands in order, then the gains
// given (a band without one keeps the player's default). Returns true (the bands exist).
bool createBands(PlayerShaping& shaping, const std::array<std::optional<double>, kBands>& gains);

}  // namespace player
