/*
 * Describes the chorus window as data (caption, size, preset folder, five slider rows) and gives
 * it to the base form; applyEffect then passes the slider values to the chorus of the document's
 * Transform.
 */
#include "shared/effects/frmChorus_Effects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {
SliderDialogDesign windowDesign() {
  SliderDialogDesign d;
  d.caption = "Chorus effect settings...";
  d.clientWidth = 4680;
  d.clientHeight = 5670;
  d.presetFolder = "Chorus";
  // A row holds its caption, the caption's left and width, then the minimum, maximum and start
  // value.
  d.rows = {{"Delay Rate:", 360, 975, 1, 99, 50},
            {"Mix Depth:", 360, 975, 1, 99, 30},
            {"Feedback Gain:", 120, 1215, 1, 99, 2},
            {"Sweep Depth %:", 120, 1215, 1, 99, 40},
            {"Sweep Rate %:", 120, 1215, 1, 100, 100}};
  d.command3Left = 1680;
  d.command3Top = 8040;
  return d;
}
}  // namespace

frmChorus_EffectsForm::frmChorus_EffectsForm(EffectDialogStyle style)
    : SliderEffectForm("frmChorus_Effects", "Frame1", windowDesign(), style) {}

void frmChorus_EffectsForm::applyEffect(const std::vector<int32_t>& v) {
  // Arguments follow row order, so moving a row changes what its slider controls.
  document().Transform().Chorus(single(v[0]), single(v[1]), single(v[2]), single(v[3]), single(v[4]), 0);
}

}  // namespace editor
