/*
 * Describes the channel-mix window as four slider rows and passes their values to the document in
 * one call. The order LL, LR, RL, RR is that of the arguments, so the rows cannot be reordered
 * alone.
 */
#include "editor/effects/frmMix_Effects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {
SliderDialogDesign windowDesign() {
  SliderDialogDesign d;
  d.caption = "Mix channels effect settings...";
  d.clientWidth = 4665;
  d.clientHeight = 5160;
  d.presetFolder = "Mix";
  // Each gain runs from 1 to 99, so the sliders offer neither 0 nor 100.
  d.rows = {{"Amp LL (%):", 360, 975, 1, 99, 30},
            {"Amp LR (%):", 360, 975, 1, 99, 40},
            {"Amp RL (%):", 120, 1215, 1, 99, 30},
            {"Amp RR (%):", 120, 1215, 1, 99, 40}};
  d.buttonTop = 2400;
  d.frameTop = 3000;
  d.command3Left = 1560;
  d.command3Top = 5640;
  d.presetTabReversed = true;
  return d;
}
}  // namespace

frmMix_EffectsForm::frmMix_EffectsForm() : SliderEffectForm("frmMix_Effects", "Frame2", windowDesign()) {}

void frmMix_EffectsForm::applyEffect(const std::vector<int32_t>& v) {
  document().Transform().MixStereoChannels(single(v[0]), single(v[1]), single(v[2]), single(v[3]));
}

}  // namespace editor
