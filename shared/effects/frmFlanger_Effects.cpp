/*
 * Lays out the flanger window as a table of five slider rows for the base form and, when the
 * values are applied, passes them in row order to the flanger of the document's Transform.
 */
#include "shared/effects/frmFlanger_Effects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {
SliderDialogDesign windowDesign() {
  SliderDialogDesign d;
  d.caption = "Flanger effect settings...";
  d.clientWidth = 4695;
  d.clientHeight = 5670;
  d.presetFolder = "Flanger";
  // The last three numbers of a row are minimum, maximum and start, so Sweep Rate runs from 1 to
  // 99 and opens at 5.
  d.rows = {{"Delay Rate:", 360, 975, 1, 99, 50},
            {"Mix Depth:", 360, 975, 1, 99, 30},
            {"Feedback Gain:", 120, 1215, 1, 99, 10},
            {"Sweep Depth %:", 120, 1215, 1, 99, 50},
            {"Sweep Rate %:", 120, 1215, 1, 99, 5}};
  // Inside the client area but under the preset box, which covers it.
  d.command3Left = 1680;
  d.command3Top = 4920;
  return d;
}
}  // namespace

frmFlanger_EffectsForm::frmFlanger_EffectsForm(EffectDialogStyle style)
    : SliderEffectForm("frmFlanger_Effects", "Frame2", windowDesign(), style) {}

void frmFlanger_EffectsForm::applyEffect(const std::vector<int32_t>& v) {
  document().Transform().Flanger(single(v[0]), single(v[1]), single(v[2]), single(v[3]), single(v[4]), 0);
}

}  // namespace editor
