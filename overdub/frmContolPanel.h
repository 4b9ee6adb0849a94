#pragma once
// The mixdown panel: mixes the whole of one deck (the source) into the other (the "Master File")
// at the levels of one slider. Borderless, dragged by its title strip, kept on top; a 100 ms
// timer keeps the two target choices exclusive.
#include "platform/ui/Ui.h"

#include <cstdint>

namespace overdub {

using namespace platform::ui;

// The levels of a slider value: the target's own sound and the source, in percent.
struct MixLevels {
  int16_t master, source;
};
MixLevels mixLevels(int sliderValue);

class frmContolPanelForm : public Form {
public:
  frmContolPanelForm();

  SMButton Button1{this, "Button1"};
  SMButton BtnEnh18{this, "BtnEnh18"};
  Frame Frame1{this, "Frame1"};
  CheckBox Check1{Frame1, "Check1"};
  Frame Frame2{this, "Frame2"};
  CheckBox Check4{Frame2, "Check4"};
  Label Label1{this, "Label1"};
  Label Label2{this, "Label2"};
  NCTSliderA2 Value_Slider{this, "Value_Slider"};
  Label Label3{this, "Label3"};
  SMButton BtnEnh2{this, "BtnEnh2"};
  Timer Timer1{this, "Timer1"};

  int16_t nMasterPercent = 0, nSourcePercent = 0;

  void BtnEnh2_Click();
  void Timer1_Timer();
  void Form_Load() override;

protected:
  void Design() override;

private:
  // Copies the source whole and pastes or mixes it into the target; false (with the message
  // shown) when a step failed.
  bool mixInto(int target, int source);
};

inline DefaultForm<frmContolPanelForm> frmContolPanel;

}  // namespace overdub
