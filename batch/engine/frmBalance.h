#pragma once
// The balance setting of the two balance DSPs ("Balance DSP settings"); built afresh at every
// showing, so the slider starts at 0 while the kept percentage stays until the slider moves.
#include "platform/ui/Ui.h"

class ActiveSoundEditor;

namespace batch {

class frmBalanceForm : public platform::ui::Form {
public:
  frmBalanceForm();

  bool m_bUseInternal = false;
  int16_t m_nBalancePercentage = 0;
  int m_nUserResponse = 0;
  // The engine and the external balance DSP whose about box the button shows.
  ActiveSoundEditor* engine = nullptr;
  int32_t m_idDsp = 0;

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::Slider SliderBalance{this, "SliderBalance"};
  platform::ui::CommandButton CommandAboutBox{this, "CommandAboutBox"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

protected:
  void Design() override;
  void Form_Load() override;
};

inline platform::ui::DefaultForm<frmBalanceForm> frmBalance;

}  // namespace batch
