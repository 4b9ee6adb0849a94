/*
 * Sets up a two-slider vibrato window for the base form and passes both values, depth first, to
 * the vibrato of the document's Transform.
 */
#include "shared/effects/frmVibrato_Effects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {
SliderDialogDesign windowDesign() {
  SliderDialogDesign d;
  d.caption = "Vibrato effect settings...";
  d.clientWidth = 4680;
  d.clientHeight = 4320;
  d.presetFolder = "Vibrato";
  d.rows = {{"Sweep Depth (%):", 120, 1335, 1, 99, 40},
            {"Sweep Freq (Hz):", 120, 1335, 1, 99, 3}};
  // The wider captions end at 120 + 1335 = 1455, so the value labels start further right, at 1560.
  d.valueLeft = 1560;
  d.buttonTop = 1560;
  d.frameTop = 2160;
  d.command3Left = 1800;
  d.command3Top = 4560;
  return d;
}
}  // namespace

frmVibrato_EffectsForm::frmVibrato_EffectsForm(EffectDialogStyle style)
    : SliderEffectForm("frmVibrato_Effects", "Frame2", windowDesign(), style) {}

void frmVibrato_EffectsForm::applyEffect(const std::vector<int32_t>& v) {
  document().Transform().Vibrato(single(v[0]), single(v[1]), 0);
}

}  // namespace editor
