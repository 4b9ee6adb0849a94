#pragma once
// The ten equaliser bands of the batch programs, held by the engine's effects object, and one
// view over them: ten vertical sliders (hundredths of a dB, sign turned over) and the presets
// list. Tessomar's panel and the equaliser dialog are each such a view; both act on the same
// bands at once and copy nothing between them.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "platform/ui/Ui.h"

#include <array>

namespace batch {

constexpr int kBandCount = 10;
constexpr float kBandCentres[kBandCount] = {80, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000};
constexpr float kBandWidth = 12.0f;
constexpr int kSliderLimit = 1500;

// gain in dB = -(position / 100).
float gainOfPosition(int position);
// The slider position of a gain: -gain x 100 rounded half to even; a gain beyond +-15 dB goes
// to the nearer end.
int positionOfGain(float gainDb);
// A gain as the tip text writes a single-precision number ("15", "-3.5", "0").
QString gainText(float gainDb);
// The eighteen entries of the presets list; entry k > 0 is built-in preset k - 1.
const QStringList& presetNames();

class EqualizerView {
public:
  using Sliders = std::array<platform::ui::Slider*, kBandCount>;
  EqualizerView(Sliders sliders, platform::ui::ComboBox& presets);

  // The engine whose effects object holds the bands (set before the view is used).
  ActiveSoundEditor* engine = nullptr;

  // Design values of the sliders: -1500..1500, vertical, steps 1 and 5, a tick every 150.
  void designSliders();
  void fillPresets();
  // The upper sliders by the engine's sample rate (<= 11025, <= 22050, <= 44100).
  void showUpperSlidersByRate();
  // Adds the ten flat bands to an effects object that has none, else reads its bands back.
  void addOrReadBands();
  void ResetEqualizerBands();
  void ReadEqualizerBands();
  // Change and Scroll: the band follows the slider.
  void sliderMoved(int band);
  void ComboPresets_Click();
  const Sliders& sliders() const { return sliders_; }

private:
  soundeditor::Effects& effects();
  Sliders sliders_;
  platform::ui::ComboBox& presets_;
};

}  // namespace batch
