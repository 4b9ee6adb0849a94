#pragma once
// The expander window: threshold, rate and RMS time into the editor's expander.
#include "shared/effects/SliderEffectForm.h"

namespace editor {

class frmExpander_EffectsForm : public SliderEffectForm {
public:
  frmExpander_EffectsForm();

protected:
  void applyEffect(const std::vector<int32_t>& v) override;
};

inline platform::ui::DefaultForm<frmExpander_EffectsForm> frmExpander_Effects;

}  // namespace editor
