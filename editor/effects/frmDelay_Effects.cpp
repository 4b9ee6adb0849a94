/*
 * Describes the delay window as three slider rows and turns their values into one delay call on
 * the document. The values are read by position, so reordering the rows would swap the arguments.
 */
#include "editor/effects/frmDelay_Effects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {
SliderDialogDesign windowDesign() {
  SliderDialogDesign d;
  d.caption = "Delay effect settings...";
  d.clientWidth = 4710;
  d.clientHeight = 4695;
  d.presetFolder = "Delay";
  // The last three numbers are minimum, maximum and start: the delay time begins at 300 within 10
  // to 900.
  d.rows = {{"Delay Time (Ms):", 120, 1215, 10, 900, 300},
            {"Mix depth:", 360, 975, 1, 99, 85},
            {"Feedback Gain:", 120, 1215, 1, 99, 10}};
  d.buttonTop = 1920;
  d.frameTop = 2520;
  d.command3Left = 1800;
  d.command3Top = 5280;
  d.presetTabReversed = true;
  return d;
}
}  // namespace

frmDelay_EffectsForm::frmDelay_EffectsForm() : SliderEffectForm("frmDelay_Effects", "Frame1", windowDesign()) {}

void frmDelay_EffectsForm::applyEffect(const std::vector<int32_t>& v) {
  document().Transform().Delay(single(v[0]), single(v[1]), single(v[2]));
}

}  // namespace editor
