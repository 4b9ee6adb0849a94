/*
 * Sets up the shared fade form for the opposite direction: 100 is the first level and the slider's
 * value the last, so a slider at 0 ends the fade in silence.
 */
#include "editor/effects/frmFadeOut.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {
FadeDialogDesign windowDesign() {
  FadeDialogDesign d;
  d.caption = "Fade + (load to soft)";
  d.clientHeight = 3600;
  d.prompt = "Set value for ending magnitude of the fade: ";
  d.promptLeft = 240;
  d.sliderWidth = 4335;
  d.presetFolder = "FadeOut";
  d.command3Top = 3840;
  d.presetTabReversed = false;
  return d;
}
}  // namespace

frmFadeOutForm::frmFadeOutForm() : FadeEffectForm("frmFadeOut", windowDesign()) {}

void frmFadeOutForm::fade(int32_t v) { document().Transform().Fade(100.0f, single(v)); }

}  // namespace editor
