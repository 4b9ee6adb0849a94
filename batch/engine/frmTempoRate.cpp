/*
 * Keeps a slider, a text box and a float member in step, and builds the tempo or rate dialog and
 * the pitch dialog on that. Moving the slider rewrites the box and the member; typing sets the
 * member and moves the slider, with a flag that stops the slider from rewriting the text. Each
 * form starts at 0 on load, and its OK and Cancel go through the shared standard handlers.
 */
#include "batch/engine/frmTempoRate.h"

#include <algorithm>
#include <cmath>

using namespace platform::ui;

namespace batch {

// The handlers capture this and the arguments are kept as references, so the mirror must stay at
// its address and the controls and member must outlive it. The forms declare it after all three.
SliderBoxMirror::SliderBoxMirror(Slider& slider, TextBox& box, float& member)
    : slider_(slider), box_(box), member_(member) {
  slider_.Change = [this] { sliderMoved(); };
  slider_.Scroll = [this] { sliderMoved(); };
  box_.Change = [this] { boxChanged(); };
}

void SliderBoxMirror::sliderMoved() {
  const double v = slider_.Value() / 100.0;
  slider_.setToolTipText(localeNumber(v));
  // While the box's own text moves the slider, the box keeps what the user typed.
  if (typing_) return;
  member_ = float(v);
  box_.setText(localeNumber(v));
}

// "" and "-" are a number being typed and any other non-number keeps the last value; a value the
// slider cannot show is held at its end.
void SliderBoxMirror::boxChanged() {
  const QString text = box_.Text();
  double v = 0;
  if (text.isEmpty() || text == "-" || !readLocaleNumber(text, v)) return;
  // For a slider of -9000 to 9000 the limits are -90 and 90. A typed 120 becomes 90 in the box,
  // and the pass started by that new text stores 90 and moves the slider to 9000.
  const double low = slider_.Min() / 100.0, high = slider_.Max() / 100.0;
  if (v < low || v > high) {
    v = std::clamp(v, low, high);
    box_.setText(localeNumber(v));
    return;  // the new text comes back here
  }
  member_ = float(v);
  // Typing 1.234 stores 1.234 but moves the slider to 123; without the flag the slider's handler
  // would cut the member and the text to 1.23.
  typing_ = true;
  slider_.setValue(int(roundHalfEven(v * 100.0)));
  typing_ = false;
}

namespace {
// The limit is in hundredths: 9000 allows -90 to 90, a small step is 0.01, a large one 0.05, and
// the ticks are 5 apart.
void designSlider(Slider& s, int limit) {
  s.setMin(-limit);
  s.setMax(limit);
  s.setValue(0);
  s.setSmallChange(1);
  s.setLargeChange(5);
  s.setTickFrequency(500);
}
}  // namespace

// ---- frmTempoRate -----------------------------------------------------------------------------

frmTempoRateForm::frmTempoRateForm() : EffectDialog("frmTempoRate") {
  CommandOK.Click = [this] { standardOK(); };
  CommandCancel.Click = [this] { standardCancel(); };
}

void frmTempoRateForm::Design() {
  designDialog("tempo change", 5895, 2175);
  setControlBox(true);  // the close box unloads and leaves the tick box as it is
  setKeyPreview(true);
  LabelMessage.Move(120, 120, 5655, 255);
  LabelMessage.setCaption("-");
  LabelPerc.Move(120, 540, 1215, 255);
  LabelPerc.setCaption("Percentage");
  TextPercentage.Move(1440, 510, 1215, 285);
  Slider1.Move(120, 960, 5655, 495);
  designSlider(Slider1, 9000);
  designButtons(CommandOK, CommandCancel, 4560, 1680, true);
}

void frmTempoRateForm::Form_Load() {
  m_nDecimalSeparator = int16_t(decimalSeparator().unicode());
  // m_bIsChangingTempo has to be set before the form loads, since the captions are chosen only
  // here.
  setCaption(m_bIsChangingTempo ? "Tempo change" : "Playback Rate change");
  LabelMessage.setCaption(m_bIsChangingTempo ? "Change Tempo without affecting Pitch"
                                             : "Change Playback Rate affecting both Tempo and Pitch");
  TextPercentage.setText("0");
  m_fChangePercentage = 0;
  Slider1.setValue(0);
}

void frmTempoRateForm::Form_KeyPress(int& KeyAscii) {
  // Zeroing the code drops a key that numberKey refuses, before it reaches the box.
  if (!numberKey(KeyAscii)) KeyAscii = 0;
}

// ---- frmPitch ---------------------------------------------------------------------------------

frmPitchForm::frmPitchForm() : EffectDialog("frmPitch") {
  CommandOK.Click = [this] { standardOK(); };
  CommandCancel.Click = [this] { standardCancel(); };
}

void frmPitchForm::Design() {
  designDialog("change pitch...", 5895, 2175);
  setControlBox(true);
  setKeyPreview(true);
  Label2.Move(120, 120, 5655, 255);
  Label2.setCaption("Change Pitch without changing Tempo or Playback Rate");
  Label1.Move(120, 540, 1215, 255);
  Label1.setCaption("Semitones");
  TextSemitones.Move(1440, 510, 1215, 285);
  Slider1.Move(120, 960, 5655, 495);
  // 5000 hundredths, so the pitch runs from -50 to 50 semitones.
  designSlider(Slider1, 5000);
  designButtons(CommandOK, CommandCancel, 4560, 1680, true);
}

void frmPitchForm::Form_Load() {
  m_nDecimalSeparator = int16_t(decimalSeparator().unicode());
  TextSemitones.setText("0");
  m_fChangeValue = 0;
  Slider1.setValue(0);
}

void frmPitchForm::Form_KeyPress(int& KeyAscii) {
  if (!numberKey(KeyAscii)) KeyAscii = 0;
}

}  // namespace batch
