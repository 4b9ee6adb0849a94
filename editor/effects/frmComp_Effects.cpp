/*
 * Builds the compressor window from a table of three slider rows and passes the chosen values to
 * the document's compressor. applyEffect reads the values by row number, so the rows and its
 * indexes must change together.
 */
#include "editor/effects/frmComp_Effects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {
SliderDialogDesign windowDesign() {
  SliderDialogDesign d;
  d.caption = "Compressor effect settings...";
  d.clientWidth = 4695;
  d.clientHeight = 4665;
  d.presetFolder = "Comp";
  // Each row ends with minimum, maximum and start value: the threshold runs from -92 to 0 and
  // starts at -40.
  d.rows = {{"Threshold (db):", 120, 1215, -92, 0, -40},
            {"Comp Rate (%):", 120, 1215, 1, 100, 50},
            {"RMS Time (Ms):", 120, 1215, 10, 1000, 100}};
  d.buttonTop = 1920;
  d.frameTop = 2520;
  d.command3Left = 1800;
  d.command3Top = 6120;
  d.presetTabReversed = true;
  return d;
}
}  // namespace

frmComp_EffectsForm::frmComp_EffectsForm() : SliderEffectForm("frmComp_Effects", "Frame1", windowDesign()) {}

void frmComp_EffectsForm::applyEffect(const std::vector<int32_t>& v) {
  document().Transform().Compressor(single(v[0]), single(v[1]), single(v[2]));
}

}  // namespace editor
