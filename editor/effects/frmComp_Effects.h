#pragma once
// The compressor window: threshold, rate and RMS time into the editor's compressor.
#include "shared/effects/SliderEffectForm.h"

namespace editor {

class frmComp_EffectsForm : public SliderEffectForm {
public:
  frmComp_EffectsForm();

protected:
  void applyEffect(const std::vector<int32_t>& v) override;
};

inline platform::ui::DefaultForm<frmComp_EffectsForm> frmComp_Effects;

}  // namespace editor
