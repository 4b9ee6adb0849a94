#pragma once
// frmEQ: the small floating panel that shapes the document's playback live — seven equaliser
// bands, pitch, tempo, six DirectX-style effects and a one-second pitch bend. It sends to player 0
// through the main window's hidden band sliders (the band gains) and the player directly (the
// rest). Nothing of it is saved; hiding keeps every setting in force.
#include "editor/transport/PlayerShaping.h"
#include "platform/ui/Ui.h"

#include <array>

namespace quorvel::transport {

using namespace platform::ui;

// What the panel reaches of the main window.
struct EqualizerLink {
  PlayerShaping* shaping = nullptr;
  std::array<Slider*, kBands> hiddenBands{};  // Slider300Hz(0) .. Slider12000Hz(0)
};

// The effect check boxes' effect numbers for the player.
enum EffectNumber : int16_t { kChorus = 0, kDistortion = 2, kEcho = 3, kFlanger = 4, kGargle = 5, kWavesReverb = 8 };

class frmEQForm : public Form {
public:
  frmEQForm();
  void attach(const EqualizerLink& link) { link_ = link; }

  Label Label5{this, "Label5"};  // "Equalizer:"
  Slider NCTSliderA21{this, "NCTSliderA21"};
  Slider NCTSliderA22{this, "NCTSliderA22"};
  Slider NCTSliderA23{this, "NCTSliderA23"};
  Slider NCTSliderA24{this, "NCTSliderA24"};
  Slider NCTSliderA25{this, "NCTSliderA25"};
  Slider NCTSliderA26{this, "NCTSliderA26"};
  Slider NCTSliderA27{this, "NCTSliderA27"};
  Label Label6{this, "Label6"};  // "Pitch:"
  Slider NCTSliderA28{this, "NCTSliderA28"};
  Label Label2{this, "Label2"};  // "Tempo:"
  Slider NCTSliderA29{this, "NCTSliderA29"};
  Label Label3{this, "Label3"};
  CheckBox CheckChorus{this, "CheckChorus"};
  CheckBox CheckDistortion{this, "CheckDistortion"};
  CheckBox CheckEcho{this, "CheckEcho"};
  CheckBox CheckFlanger{this, "CheckFlanger"};
  CheckBox CheckGargle{this, "CheckGargle"};
  CheckBox CheckWavReverb{this, "CheckWavReverb"};
  Label Label8{this, "Label8"};
  Label Label9{this, "Label9"};
  CommandButton BtnEnh1{this, "BtnEnh1"};  // bend down
  Slider NCTSliderA210{this, "NCTSliderA210"};
  CommandButton BtnEnh2{this, "BtnEnh2"};  // bend up
  Label Label7{this, "Label7"};
  Label Label1{this, "Label1"};  // "X"

  Slider& bandSlider(int band);

  void Form_Initialize() override;
  void Form_Load() override;

  void NCTSliderA2_ValueCommitted(int band);
  void NCTSliderA28_ValueChanging();
  void NCTSliderA29_ValueChanging();
  void Label5_Click();
  void Check_Click(CheckBox& box, int16_t effect);
  void bend(int direction);

protected:
  void Design() override;

private:
  EqualizerLink link_;
};

inline DefaultForm<frmEQForm> frmEQ;

}  // namespace quorvel::transport
