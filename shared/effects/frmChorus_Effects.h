#pragma once
// The chorus window: five sliders into the editor's chorus.
#include "shared/effects/SliderEffectForm.h"

namespace editor {

class frmChorus_EffectsForm : public SliderEffectForm {
public:
  explicit frmChorus_EffectsForm(EffectDialogStyle style = EffectDialogStyle::Editor);

protected:
  void applyEffect(const std::vector<int32_t>& v) override;
};

inline platform::ui::DefaultForm<frmChorus_EffectsForm> frmChorus_Effects;

}  // namespace editor
