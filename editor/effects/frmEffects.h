#pragma once
// The one-slider effect window: thirteen effects of one whole number each, chosen by the shared
// effect code. The code at load sets up the slider, its unit and the preset list; the code at each
// Apply, Temp Apply and preset click chooses the effect and the preset folder, so a menu command
// chosen while the window is open redirects it. Every way out leaves the code at 0, and Apply
// leaves the selection as it made it.
#include "editor/effects/SliderEffectForm.h"

namespace editor {

class frmEffectsForm : public SliderEffectForm {
public:
  frmEffectsForm();

  platform::ui::Label Label3{this, "Label3"};  // the unit
  platform::ui::Label Label4{this, "Label4"};  // the time-shift hint

  NCTSliderA2& Slider1() { return Slider(1); }
  platform::ui::Label& Text1() { return Text(1); }

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Command1_Click() override;
  void Command3_Click() override;

protected:
  void Design() override;
  // The row of the current code with v.
  void applyEffect(const std::vector<int32_t>& v) override;
  QString presetFolder() override;
};

inline platform::ui::DefaultForm<frmEffectsForm> frmEffects;

}  // namespace editor
