/*
 * Fills in the texts, sizes and preset folder of the shared fade form and supplies its fade step,
 * in which the slider's value is the first level and 100 the last.
 */
#include "editor/effects/frmFadeIn.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {
FadeDialogDesign windowDesign() {
  FadeDialogDesign d;
  d.caption = "Fade in (soft to load)";
  d.clientHeight = 3630;
  d.prompt = "Set value for starting magnitude of the fade: ";
  d.promptLeft = 120;
  d.sliderWidth = 4455;
  d.presetFolder = "FadeIn";
  d.command3Top = 4080;
  d.presetTabReversed = true;
  return d;
}
}  // namespace

frmFadeInForm::frmFadeInForm() : FadeEffectForm("frmFadeIn", windowDesign()) {}

void frmFadeInForm::fade(int32_t v) { document().Transform().Fade(single(v), 100.0f); }

}  // namespace editor
