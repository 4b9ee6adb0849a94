/*
 * Builds the echo window from a table of five slider rows and turns the applied values into one
 * Reverb call on the document's Transform, with the two constants as its last arguments. Table and
 * applyEffect are tied by position: a row moved in the table moves its value in v.
 */
#include "shared/effects/frmEcho_Effects.h"

#include "components/editor/AudioEditor2.h"
#include "components/editor/Transform.h"
#include "shared/effects/SingleValue.h"

namespace editor {

namespace {

// The reverb's fixed damping frequency and number of echo lines.
constexpr float kReverbDampingHz = 8000.0f;
constexpr int kReverbLines = 10;

SliderDialogDesign windowDesign() {
  SliderDialogDesign d;
  d.caption = "Echo effect settings...";
  d.clientWidth = 4680;
  d.clientHeight = 5655;
  d.presetFolder = "Echo";
  d.rows = {{"Echo Rate:", 0, 975, 10, 95, 75},
            {"Delay Rate:", 0, 975, 100, 9000, 5000},
            {"Gain %:", 0, 975, 10, 95, 10},
            {"Depth %:", 0, 975, 10, 95, 40},
            {"Delay Time:", 0, 975, 1, 10, 7}};
  // Captions end at 975, values start at 1080 and sliders run from 1560 to 4455, inside the 4680
  // width.
  d.valueLeft = 1080;
  d.sliderLeft = 1560;
  d.sliderWidth = 2895;
  d.command3Left = 2280;
  d.command3Top = 5880;
  d.presetTabReversed = true;
  return d;
}

}  // namespace

frmEcho_EffectsForm::frmEcho_EffectsForm(EffectDialogStyle style)
    : SliderEffectForm("frmEcho_Effects", "Frame1", windowDesign(), style) {}

// Rows 5, 4, 3 and 1: delay time, depth, gain and echo rate.
void frmEcho_EffectsForm::applyEffect(const std::vector<int32_t>& v) {
  document().Transform().Reverb(single(v[4]), single(v[3]), single(v[2]), single(v[0]), kReverbDampingHz,
                                kReverbLines);
}

}  // namespace editor
