/*
 * Two settings dialogs that keep their results as plain numbers beside the controls. The text in
 * the boxes reaches those members only through CommandOK_Click, so a reader of the members sees
 * the values of the last OK, not what is being typed.
 */
#pragma once
// The pop-and-click and hiss removal settings, each validated at OK box by box.
#include "batch/engine/EffectDialog.h"

namespace batch {

class frmDeClickForm : public EffectDialog {
public:
  frmDeClickForm();

  // Zero until an OK, although Design shows 99, 0 and a ticked box. m_bRecoverPitch is 1 or 0.
  int32_t m_nSensitivity = 0, m_nGroupSensitivity = 0, m_bRecoverPitch = 0;

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox TextSensitivity{this, "TextSensitivity"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox TextGroupSensitivity{this, "TextGroupSensitivity"};
  platform::ui::CheckBox CheckRecoverPitch{this, "CheckRecoverPitch"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

  void CommandOK_Click();

protected:
  void Design() override;
};

class frmDeHissForm : public EffectDialog {
public:
  frmDeHissForm();

  // The window type is an index into the combo list; an accepted noise gain lies from -100 to 0
  // dB.
  int32_t m_nWindowType = 0, m_nWindowSize = 0, m_nNoiseGain = 0, m_nFrequencySmoothing = 0;
  // In seconds, while its box takes milliseconds.
  float m_fAttackDecayTimeInSec = 0;

  platform::ui::ControlArray<platform::ui::Label> LabelName{this, "LabelName", 5};
  platform::ui::ComboBox ComboWindowType{this, "ComboWindowType"};
  platform::ui::TextBox TextWindowSize{this, "TextWindowSize"};
  platform::ui::TextBox TextNoiseGain{this, "TextNoiseGain"};
  platform::ui::TextBox TextAttackDecayTime{this, "TextAttackDecayTime"};
  platform::ui::TextBox TextFreqSmoothing{this, "TextFreqSmoothing"};
  platform::ui::ControlArray<platform::ui::Label> LabelUnit{this, "LabelUnit", 4};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

  void CommandOK_Click();

protected:
  void Design() override;
  // Selects HANNING, the fifth entry; the list must already have been filled by Design.
  void Form_Load() override { ComboWindowType.setListIndex(4); }
  void Form_KeyPress(int& KeyAscii) override;
};

inline platform::ui::DefaultForm<frmDeClickForm> frmDeClick;
inline platform::ui::DefaultForm<frmDeHissForm> frmDeHiss;

}  // namespace batch
