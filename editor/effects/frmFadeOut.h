#pragma once
// The fade-out window: fades the selection from the full level down to v percent.
#include "editor/effects/FadeEffectForm.h"

namespace editor {

class frmFadeOutForm : public FadeEffectForm {
public:
  frmFadeOutForm();

protected:
  void fade(int32_t v) override;
};

inline platform::ui::DefaultForm<frmFadeOutForm> frmFadeOut;

}  // namespace editor
