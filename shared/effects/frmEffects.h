#pragma once
// The one-slider effect window: thirteen effects of one whole number each, chosen by the shared
// effect code. The code at load sets up the slider, its unit and the preset list; the code at each
// Apply, Temp Apply and preset click chooses the effect and the preset folder, so a menu command
// chosen while the window is open redirects it. Every way out leaves the code at 0, and Apply
// leaves the selection as it made it.
//
// The deck style (one window per deck, "frmEffects" and "frmEffects2") offers only the codes it is
// given, has no presets, preview or time-shift hint, and applies the effect it was loaded for,
// whatever code another menu entry stored since. Apply stops a playing deck and starts it again
// after the effect with the selection cleared; Cancel sets the code to 0, the close box leaves it.
#include "shared/effects/SliderEffectForm.h"

namespace editor {

class frmEffectsForm : public SliderEffectForm {
public:
  frmEffectsForm();
  frmEffectsForm(EffectDialogStyle style, const QString& name, std::vector<int> offeredCodes);

  // The code the window was loaded for.
  int openedCode() const { return openedCode_; }
  bool offers(int code) const;

  platform::ui::Label Label3{this, "Label3"};  // the unit
  platform::ui::Label Label4{this, "Label4"};  // the time-shift hint

  NCTSliderA2& Slider1() { return Slider(1); }
  platform::ui::Label& Text1() { return Text(1); }

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Command1_Click() override;
  void Command3_Click() override;
  void Command2_Click() override;

protected:
  void Design() override;
  // The row of the current code with v.
  void applyEffect(const std::vector<int32_t>& v) override;
  QString presetFolder() override;

private:
  void applyOnDeck();
  std::vector<int> offeredCodes_;  // empty: every code of the table
  int openedCode_ = 0;
};

inline platform::ui::DefaultForm<frmEffectsForm> frmEffects;

}  // namespace editor
