/*
 * Builds and runs a fade's settings window, with the texts, sizes and preset folder taken from a
 * FadeDialogDesign. The slider holds the only setting, which goes to fade() and in and out of
 * presets. Command1 applies the fade and closes the window, while Command3 applies it and leaves
 * the window open.
 */
#include "editor/effects/FadeEffectForm.h"

#include "components/editor/AudioEditor2.h"

#include <exception>

namespace editor {

using namespace platform::ui;

namespace {

constexpr int kFadeMin = 0;
constexpr int kFadeMax = 50;

// Every step of a fade goes on when the one before it failed.
template <class F>
void carryOn(F step) {
  // Only exceptions derived from std::exception are swallowed, and the rest of the failing step is
  // lost, so steps that must run independently need a call each.
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

FadeEffectForm::FadeEffectForm(const QString& name, FadeDialogDesign design)
    : EffectDialogForm(name, "Frame1"), design_(std::move(design)) {
  // Read from design_, since the parameter has been moved from by now.
  presetTabReversed = design_.presetTabReversed;
}

void FadeEffectForm::Design() {
  setCaption(design_.caption);
  setBorderStyle(vbFixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(true);
  setStartUpPosition(vbStartUpWindowsDefault);
  setClientSize(4680, design_.clientHeight);
  Label2.Move(design_.promptLeft, 120, 4335, 255);
  Label2.setCaption(design_.prompt);
  Slider1.Move(120, 360, design_.sliderWidth, 255);
  Slider1.setOrientation(ccOrientationHorizontal);
  Slider1.setMin(kFadeMin);
  Slider1.setMax(kFadeMax);
  Slider1.setValue(10);
  Slider1.setSmallChange(1);
  Slider1.setLargeChange(5);
  Slider1.setTickFrequency(1);
  designButtons(840, 120, 1200, design_.command3Top);
  designPresetFrame(120, 1440);
}

void FadeEffectForm::Form_Load() {
  EffectDialogForm::Form_Load();
  openPresetList();
}

void FadeEffectForm::Command1_Click() {
  carryOn([this] { host().Stop(); });
  carryOn([this] { Hide(); });
  carryOn([] { DoEvents(); });
  // Stays 0 if the slider cannot be read, and the fade then runs with 0.
  int32_t v = 0;
  carryOn([this, &v] { v = Slider1.Value(); });
  carryOn([this, v] { fade(v); });
  carryOn([this] { document().Position().setSelected(false); });
  carryOn([this] { Unload(); });
}

void FadeEffectForm::Command3_Click() {
  carryOn([this] { host().Stop(); });
  carryOn([] { DoEvents(); });
  // Reading and fading form one step here, so a failed read skips the fade, unlike in
  // Command1_Click.
  carryOn([this] { fade(Slider1.Value()); });
}

QString FadeEffectForm::presetFolder() { return effectsFolder(design_.presetFolder); }

// A preset holds a single value, which is why takePresetValue ignores its index.
std::vector<int32_t> FadeEffectForm::presetValues() { return {Slider1.Value()}; }

// The standard slider refuses a value outside its range; the slider keeps its value then.
void FadeEffectForm::takePresetValue(int, int32_t value) {
  if (value >= kFadeMin && value <= kFadeMax) Slider1.setValue(value);
}

std::vector<Control*> FadeEffectForm::leadingTabOrder() { return {&Command2, &Command1, &Slider1, &Command3}; }

}  // namespace editor
