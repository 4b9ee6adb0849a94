#pragma once
// The reverb settings ("Waves Reverb DMO settings"): four numbers in the locale's format, each
// checked against its range at OK.
#include "batch/engine/EffectDialog.h"

namespace batch {

class frmWavesReverbForm : public EffectDialog {
public:
  frmWavesReverbForm();

  float m_fInGain = 0, m_fReverbMix = 0, m_fReverbTime = 0, m_fHighFreqRTRatio = 0;
  int16_t m_nDecimalSeparator = 0;

  platform::ui::ControlArray<platform::ui::Label> LabelValue{this, "LabelValue", 4};
  platform::ui::TextBox TextInputGain{this, "TextInputGain"};
  platform::ui::TextBox TextReverbMix{this, "TextReverbMix"};
  platform::ui::TextBox TextReverbTime{this, "TextReverbTime"};
  platform::ui::TextBox TextfHighFreqRTRatio{this, "TextfHighFreqRTRatio"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

  void CommandOK_Click();

protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyPress(int& KeyAscii) override;
};

inline platform::ui::DefaultForm<frmWavesReverbForm> frmWavesReverb;

}  // namespace batch
