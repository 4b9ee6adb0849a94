#pragma once
// The vibrato window: depth and frequency into the editor's vibrato.
#include "shared/effects/SliderEffectForm.h"

namespace editor {

class frmVibrato_EffectsForm : public SliderEffectForm {
public:
  explicit frmVibrato_EffectsForm(EffectDialogStyle style = EffectDialogStyle::Editor);

protected:
  void applyEffect(const std::vector<int32_t>& v) override;
};

inline platform::ui::DefaultForm<frmVibrato_EffectsForm> frmVibrato_Effects;

}  // namespace editor
