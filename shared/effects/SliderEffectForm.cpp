/*
 * Builds an effect window from a SliderDialogDesign, with one caption, value label and slider for
 * each row. Row numbers run from 1 and tie everything together: the controls, the values given to
 * applyEffect and the lines of a saved setting. Loading puts the defaults in first and a saved
 * setting over them; Apply then reads the sliders afresh.
 */
#include "shared/effects/SliderEffectForm.h"

#include "components/editor/AudioEditor2.h"
#include "shared/Guarded.h"

namespace editor {

using namespace platform::ui;

namespace {
// Row k of the slider column stands at this top (twips).
int rowTop(int k) { return 600 + 480 * (k - 1); }
}  // namespace

SliderEffectForm::SliderEffectForm(const QString& name, const QString& frameName, SliderDialogDesign design,
                                   EffectDialogStyle style)
    : EffectDialogForm(name, frameName, style), design_(std::move(design)) {
  presetTabReversed = design_.presetTabReversed;
  for (int k = 1; k <= int(design_.rows.size()); ++k) {
    // Caption numbers run one ahead of the row because Label1 is the message line at the top.
    captions_.push_back(std::make_unique<Label>(this, QString("Label%1").arg(k + 1)));
    values_.push_back(std::make_unique<Label>(this, QString("Text%1").arg(k)));
    sliders_.push_back(std::make_unique<NCTSliderA2>(this, QString("Slider%1").arg(k)));
    // The row number is captured by value, so each slider updates its own label.
    sliders_.back()->ValueChanging = [this, k](int) { Slider_ValueChanging(k); };
  }
}

// With the default design the deck window is 2880 + 495 + 240 = 3615 high instead of 5670.
void SliderEffectForm::Design() {
  // Without the preset box the window ends below Apply and Cancel.
  designToolWindow(design_.caption, design_.clientWidth,
                   deckStyle() ? design_.buttonTop + 495 + 240 : design_.clientHeight);
  Label1.Move(120, 120, 4455, 255);
  Label1.setAlignment(vbCenter);
  Label1.setCaption("Sliders are set to default values.");
  // Rows stand at 600, 1080, 1560 and so on. With the default buttonTop of 2880 the fifth row, at
  // 2520, is the last that fits above the buttons.
  for (int k = 1; k <= SliderCount(); ++k) {
    const SliderRow& row = design_.rows[k - 1];
    RowCaption(k).Move(row.captionLeft, rowTop(k), row.captionWidth, 255);
    RowCaption(k).setAlignment(vbRightJustify);
    RowCaption(k).setCaption(row.caption);
    Text(k).Move(design_.valueLeft, rowTop(k), 495, 255);
    Slider(k).Move(design_.sliderLeft, rowTop(k), design_.sliderWidth, 150);
  }
  // The default command3Top of 8040 lies below the 5670 client height, which leaves Command3 to
  // the keyboard.
  designButtons(design_.buttonTop, design_.cancelLeft, design_.command3Left, design_.command3Top);
  designPresetFrame(120, design_.frameTop);
}

void SliderEffectForm::setUpSlider(int k, int32_t min, int32_t max, int32_t value) {
  Slider(k).setMin(min);
  Slider(k).setMax(max);
  // The value comes after the range, so it is set against this row's limits and not the earlier
  // ones.
  Slider(k).setValue(value);
  Text(k).setCaption(QString::number(value));
}

void SliderEffectForm::Form_Load() {
  for (int k = 1; k <= SliderCount(); ++k) {
    const SliderRow& row = design_.rows[k - 1];
    setUpSlider(k, row.min, row.max, row.defaultValue);
  }
  EffectDialogForm::Form_Load();
  // This comes last because it may load a setting, which the defaults would otherwise overwrite.
  openPresetList();
}

void SliderEffectForm::Slider_ValueChanging(int k) { Text(k).setCaption(QString::number(Slider(k).Value())); }

void SliderEffectForm::Command1_Click() {
  if (deckStyle()) {
    EffectHost& h = host();
    // Read before Stop, since afterwards the deck would no longer tell that it had been playing.
    const bool playing = h.Playing();
    if (playing) guarded([&] { h.Stop(); });
    guarded([&] { select_it(); });
    guarded([&] { applyEffect(presetValues()); });
    if (playing) guarded([&] { h.Play(); });
    Unload();
    // The form is still used after Unload, so unloading must not destroy the object.
    guarded([&] { document().Position().setSelected(false); });
    return;
  }
  select_it();
  // In the editor style an error here leaves the method at once: the window stays open and the
  // selection remains.
  applyEffect(presetValues());
  Unload();
  document().Position().setSelected(false);
}

void SliderEffectForm::Command3_Click() {
  select_it();
  applyEffect(presetValues());
}

QString SliderEffectForm::presetFolder() { return effectsFolder(design_.presetFolder); }

// Row order is also file order, so reordering a design's rows changes what existing saved settings
// mean.
std::vector<int32_t> SliderEffectForm::presetValues() {
  std::vector<int32_t> v;
  for (int k = 1; k <= SliderCount(); ++k) v.push_back(Slider(k).Value());
  return v;
}

void SliderEffectForm::takePresetValue(int k, int32_t value) { Slider(k).setValue(value); }

std::vector<Control*> SliderEffectForm::leadingTabOrder() {
  std::vector<Control*> order;
  for (int k = 1; k <= SliderCount(); ++k) order.push_back(&Slider(k));
  order.insert(order.end(), {&Command2, &Command1, &Command3});
  return order;
}

}  // namespace editor
