#pragma once
// What the equaliser panel and the main window send to player 0 to shape the sound live, and
// the band table they share. The player sits behind an interface so the panel's calls can be
// read back; Amp3djShaping is the real one.
#include <array>
#include <cstdint>

namespace player {
class Amp3dj;
}
namespace platform::ui {
class Slider;
}

namespace quorvel::transport {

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
  explicit Amp3djShaping(player::Amp3dj& p) : p_(p) {}
  void EqualizerBandCreate(int16_t band, int32_t centreHz, int16_t bandwidth, int32_t flag) override;
  void EqualizerBandSetGain(int16_t band, double gain) override;
  void SetPitch(int16_t value) override;
  void SetTempo(float value) override;
  void DmoEffectEnable(int16_t effect, int16_t onOff) override;

private:
  player::Amp3dj& p_;
};

// A hidden band slider holds the negated gain of its band.
inline double gainOfHiddenSlider(int value) { return -value; }
inline int hiddenSliderValueForGain(int gain) { return -gain; }

// The one-time creation at the first loaded sound: seven bands, then band 0's gain from its
// hidden slider (the other bands keep the player's default). Returns true (the bands exist).
bool createBands(PlayerShaping& shaping, int slider300HzValue);

}  // namespace quorvel::transport
