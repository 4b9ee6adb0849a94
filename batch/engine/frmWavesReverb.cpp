/*
 * Collects four reverb values from text boxes into float members. Form_Load writes fresh defaults
 * at each load, Form_KeyPress filters typing, and CommandOK_Click parses and checks the values
 * before standardOK. A refused OK may already have changed the members, so they are meaningful
 * only after an accepted one.
 */
#include "batch/engine/frmWavesReverb.h"

using namespace platform::ui;

namespace batch {

frmWavesReverbForm::frmWavesReverbForm() : EffectDialog("frmWavesReverb") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { standardCancel(); };
}

void frmWavesReverbForm::Design() {
  designDialog("Waves Reverb DMO settings", 4935, 2535);
  // Lets the form see each key before the focused box does; the filter in Form_KeyPress depends on
  // it.
  setKeyPreview(true);
  const char* labels[] = {"Input gain (expressed in dB)", "Reverb mix (expressed in dB)", "Reverb time (expressed in ms)",
                          "High-frequency reverb time ratio"};
  TextBox* boxes[] = {&TextInputGain, &TextReverbMix, &TextReverbTime, &TextfHighFreqRTRatio};
  for (int i = 0; i < 4; ++i) {
    LabelValue[i].Move(120, 150 + i * 420, 3015, 255);
    LabelValue[i].setCaption(labels[i]);
    boxes[i]->Move(3240, 120 + i * 420, 1575, 285);
  }
  designButtons(CommandOK, CommandCancel, 3600, 2040, true);
}

void frmWavesReverbForm::Form_Load() {
  m_nDecimalSeparator = int16_t(decimalSeparator().unicode());
  TextInputGain.setText("0");
  TextReverbMix.setText("0");
  TextReverbTime.setText("1000");
  // Written with the locale's decimal sign, so that readNumber can take the untouched default
  // back.
  TextfHighFreqRTRatio.setText(localeNumber(0.001));
}

void frmWavesReverbForm::Form_KeyPress(int& KeyAscii) {
  // Setting the code to 0 swallows the key, so the box never receives it.
  if (!numberKey(KeyAscii)) KeyAscii = 0;
}

// The four values are stored first, then checked in order; the first outside its range keeps the
// dialog open on its box.
void frmWavesReverbForm::CommandOK_Click() {
  struct Field {
    TextBox* box;
    float* member;
    double low, high;
  } fields[] = {{&TextInputGain, &m_fInGain, -96, 0},
                {&TextReverbMix, &m_fReverbMix, -96, 0},
                {&TextReverbTime, &m_fReverbTime, 0, 3000},
                {&TextfHighFreqRTRatio, &m_fHighFreqRTRatio, 0, 1}};
  for (const Field& f : fields) {
    double v = 0;
    // The limits are deliberately huge: this pass stops only at text that is no usable number, and
    // the real ranges are left to the next loop, which has its own message.
    if (!readNumber(*f.box, -1e30, 1e30, v)) return;
    *f.member = float(v);
  }
  for (const Field& f : fields) {
    // Both ends are allowed: a reverb time of 3000 passes, 3001 is refused.
    if (*f.member < f.low || *f.member > f.high) {
      selectBox(*f.box);
      MsgBox("Selected value is out of range", vbOKOnly);
      return;
    }
  }
  standardOK();
}

}  // namespace batch
