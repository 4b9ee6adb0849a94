/*
 * Lays out the expander window as three slider rows and hands their values to the document's
 * expander. Row order is argument order, so a row moved here must also be moved in applyEffect.
 */
#include "editor/effects/frmExpander_Effects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {
SliderDialogDesign windowDesign() {
  SliderDialogDesign d;
  d.caption = "Expander effect settings...";
  d.clientWidth = 4770;
  d.clientHeight = 4665;
  d.presetFolder = "Expander";
  // Minimum, maximum and start close each row: the threshold covers -92 to 0 and starts at -50.
  d.rows = {{"Threshold (db):", 240, 1215, -92, 0, -50},
            {" Expand Rate (%):", 120, 1335, 1, 100, 4},
            {"RMS Time (Ms):", 240, 1215, 1, 100, 100}};
  d.buttonTop = 1920;
  d.cancelLeft = 240;
  d.frameTop = 2520;
  d.command3Left = 1560;
  d.command3Top = 5640;
  return d;
}
}  // namespace

frmExpander_EffectsForm::frmExpander_EffectsForm() : SliderEffectForm("frmExpander_Effects", "Frame1", windowDesign()) {}

void frmExpander_EffectsForm::applyEffect(const std::vector<int32_t>& v) {
  document().Transform().Expander(single(v[0]), single(v[1]), single(v[2]));
}

}  // namespace editor
