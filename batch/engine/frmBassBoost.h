#pragma once
// The bass-boost DSP's settings ("Bass Boost settings"): the library's own editor is placed at
// the reference label when the dialog first loads; the dialog is only ever hidden.
#include "platform/ui/Ui.h"

class ActiveSoundEditor;

namespace batch {

class frmBassBoostForm : public platform::ui::Form {
public:
  frmBassBoostForm();

  int m_nUserResponse = 0;
  ActiveSoundEditor* engine = nullptr;
  int32_t m_idDsp = 0;

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label LabelDspUIPosition{this, "LabelDspUIPosition"};
  platform::ui::CommandButton CommandAboutBoxUI{this, "CommandAboutBoxUI"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

protected:
  void Design() override;
  void Form_Load() override;
};

inline platform::ui::DefaultForm<frmBassBoostForm> frmBassBoost;

}  // namespace batch
