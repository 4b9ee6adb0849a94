#pragma once
// The silence dialogs: silence removal (threshold and minimal length) and the length of inserted
// silence. Both unload at OK, so every show starts from their design texts while the members keep
// the values of the last OK.
#include "batch/engine/EffectDialog.h"

namespace batch {

class frmSilenceRemoveForm : public EffectDialog {
public:
  frmSilenceRemoveForm();

  int16_t m_nSilenceThreshold = 0;
  int32_t m_nSilenceMinLengthInMs = 0;

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox TextSilenceThreshold{this, "TextSilenceThreshold"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::TextBox TextSilenceMinLength{this, "TextSilenceMinLength"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

protected:
  void Design() override;
};

class frmSilenceForm : public EffectDialog {
public:
  frmSilenceForm();

  // -1 after a Cancel.
  int32_t m_nSilenceLengthInMs = 0;

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox TextSilenceLength{this, "TextSilenceLength"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

protected:
  void Design() override;
  void Form_Load() override { m_nSilenceLengthInMs = -1; }
};

inline platform::ui::DefaultForm<frmSilenceRemoveForm> frmSilenceRemove;
inline platform::ui::DefaultForm<frmSilenceForm> frmSilence;

}  // namespace batch
