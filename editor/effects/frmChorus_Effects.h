#pragma once
// The chorus window: five sliders into the editor's chorus.
#include "editor/effects/SliderEffectForm.h"

namespace editor {

class frmChorus_EffectsForm : public SliderEffectForm {
public:
  frmChorus_EffectsForm();

protected:
  void applyEffect(const std::vector<int32_t>& v) override;
};

inline platform::ui::DefaultForm<frmChorus_EffectsForm> frmChorus_Effects;

}  // namespace editor
