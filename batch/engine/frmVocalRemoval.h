/*
 * Declares the dialog that carries the vocal reduction settings to its caller in plain members.
 * They are filled from the sliders at load and at OK, so they do not follow a slider while it
 * moves.
 */
#pragma once
// The vocal reduction settings ("vocal reduce/ removal"): three sliders and their labels.
#include "batch/engine/EffectDialog.h"

namespace batch {

class frmVocalRemovalForm : public EffectDialog {
public:
  frmVocalRemovalForm();

  // Both in percent: attenuation from 0 to 100, gain from 0 to 200.
  int16_t m_nAttenuation = 0, m_nGain = 0;
  // In Hz, from 20 to 1000.
  int32_t m_nCutoffFreq = 0;

  platform::ui::Label LabelVoiceAttenuation{this, "LabelVoiceAttenuation"};
  platform::ui::Slider sldAttenuation{this, "sldAttenuation"};
  platform::ui::Label LabelGain{this, "LabelGain"};
  platform::ui::Slider sldGain{this, "sldGain"};
  platform::ui::Label LabelCutoffFreq{this, "LabelCutoffFreq"};
  platform::ui::Slider sldCutoffFreq{this, "sldCutoffFreq"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

protected:
  void Design() override;
  void Form_Load() override;

private:
  void storeMembers();
  void showLabels();
};

inline platform::ui::DefaultForm<frmVocalRemovalForm> frmVocalRemoval;

}  // namespace batch
