#pragma once
// The delay window: delay time, mix depth and feedback into the editor's delay.
#include "shared/effects/SliderEffectForm.h"

namespace editor {

class frmDelay_EffectsForm : public SliderEffectForm {
public:
  frmDelay_EffectsForm();

protected:
  void applyEffect(const std::vector<int32_t>& v) override;
};

inline platform::ui::DefaultForm<frmDelay_EffectsForm> frmDelay_Effects;

}  // namespace editor
