#pragma once
// The channel-mix window: the four cross-gains of the stereo channels.
#include "shared/effects/SliderEffectForm.h"

namespace editor {

class frmMix_EffectsForm : public SliderEffectForm {
public:
  frmMix_EffectsForm();

protected:
  void applyEffect(const std::vector<int32_t>& v) override;
};

inline platform::ui::DefaultForm<frmMix_EffectsForm> frmMix_Effects;

}  // namespace editor
