/*
 * Lets the user set voice attenuation, gain and cutoff frequency with three sliders whose labels
 * show the current values. Slider movement only refreshes the labels; the members are copied from
 * the sliders at load and again at OK. A Cancel therefore leaves them as they were at load.
 */
#include "batch/engine/frmVocalRemoval.h"

using namespace platform::ui;

namespace batch {

frmVocalRemovalForm::frmVocalRemovalForm() : EffectDialog("frmVocalRemoval") {
  for (Slider* s : {&sldAttenuation, &sldGain, &sldCutoffFreq}) {
    s->Change = [this] { showLabels(); };
    s->Scroll = [this] { showLabels(); };
  }
  CommandOK.Click = [this] {
    // The sliders are copied before standardOK runs, so the members are complete when it reports
    // the OK.
    storeMembers();
    standardOK();
  };
  CommandCancel.Click = [this] { standardCancel(); };
}

void frmVocalRemovalForm::Design() {
  designDialog("vocal reduce/ removal", 4935, 3255);
  const std::tuple<Label*, const char*, Slider*, int, int, int, int> rows[] = {
      {&LabelVoiceAttenuation, "Voice attenuation", &sldAttenuation, 0, 100, 100, 5},
      {&LabelGain, "Gain", &sldGain, 0, 200, 100, 10},
      {&LabelCutoffFreq, "Cutoff Frequency", &sldCutoffFreq, 20, 1000, 200, 50}};
  // Each row takes 840 twips, giving tops of 120, 960 and 1800; the last slider ends at 2535,
  // above the buttons at 2760.
  int top = 120;
  for (const auto& [label, caption, slider, min, max, value, ticks] : rows) {
    label->Move(120, top, 4695, 255);
    label->setCaption(caption);
    slider->Move(120, top + 240, 4695, 495);
    slider->setMin(min);
    slider->setMax(max);
    slider->setValue(value);
    slider->setTickFrequency(ticks);
    slider->setSmallChange(1);
    slider->setLargeChange(1);
    top += 840;
  }
  designButtons(CommandOK, CommandCancel, 3600, 2760, true);
}

void frmVocalRemovalForm::Form_Load() {
  storeMembers();
  showLabels();
}

void frmVocalRemovalForm::storeMembers() {
  // The narrowing loses nothing, as these sliders end at 100 and 200.
  m_nAttenuation = int16_t(sldAttenuation.Value());
  m_nGain = int16_t(sldGain.Value());
  m_nCutoffFreq = sldCutoffFreq.Value();
}

void frmVocalRemovalForm::showLabels() {
  LabelVoiceAttenuation.setCaption("Voice attenuation: " + QString::number(sldAttenuation.Value()) + "%");
  LabelGain.setCaption("Gain: " + QString::number(sldGain.Value()) + "%");
  LabelCutoffFreq.setCaption("Cutoff Frequency: " + QString::number(sldCutoffFreq.Value()) + " Hz");
}

}  // namespace batch
