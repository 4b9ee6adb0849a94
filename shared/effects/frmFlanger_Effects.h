#pragma once
// The flanger window: five sliders into the editor's flanger.
#include "shared/effects/SliderEffectForm.h"

namespace editor {

class frmFlanger_EffectsForm : public SliderEffectForm {
public:
  explicit frmFlanger_EffectsForm(EffectDialogStyle style = EffectDialogStyle::Editor);

protected:
  void applyEffect(const std::vector<int32_t>& v) override;
};

inline platform::ui::DefaultForm<frmFlanger_EffectsForm> frmFlanger_Effects;

}  // namespace editor
