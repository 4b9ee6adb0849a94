#pragma once
// The fade-in window: fades the selection from v percent up to the full level.
#include "editor/effects/FadeEffectForm.h"

namespace editor {

class frmFadeInForm : public FadeEffectForm {
public:
  frmFadeInForm();

protected:
  void fade(int32_t v) override;
};

inline platform::ui::DefaultForm<frmFadeInForm> frmFadeIn;

}  // namespace editor
