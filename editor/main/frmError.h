#pragma once
// The pause note: a red borderless window telling the user that editing waits while the player
// is paused. It closes itself three ticks of two seconds after each activation; its box stops
// it from coming back for the rest of the run.
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmErrorForm : public Form {
public:
  frmErrorForm();
  Label Label1{this, "Label1"};
  CheckBox Check1{this, "Check1"};
  Timer Timer1{this, "Timer1"};
  int16_t ticks = 0;

  void Form_Activate() override;
  void Check1_Click();
  void Timer1_Timer();

protected:
  void Design() override;
};

inline DefaultForm<frmErrorForm> frmError;

}  // namespace quorvel
