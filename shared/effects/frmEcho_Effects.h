#pragma once
// The echo window, which is also the reverb window (the Reverb command only changes its
// caption): five sliders, of which the editor's reverb takes four; the delay rate is shown, saved
// and loaded with the others but not passed.
#include "shared/effects/SliderEffectForm.h"

namespace editor {

class frmEcho_EffectsForm : public SliderEffectForm {
public:
  explicit frmEcho_EffectsForm(EffectDialogStyle style = EffectDialogStyle::Editor);

protected:
  void applyEffect(const std::vector<int32_t>& v) override;
};

inline platform::ui::DefaultForm<frmEcho_EffectsForm> frmEcho_Effects;

}  // namespace editor
