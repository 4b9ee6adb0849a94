#pragma once
// Timed recording within the editor: Start runs the main window's Record; the first tick (1 s
// later) hides the window and reads the minutes again, then a tick a minute; the tick at which
// the count reaches the minutes + 1 runs the main window's Stop and the window goes back to idle,
// hidden. Close only hides it; the main window's Stop unloads it.
#include "platform/ui/Ui.h"

#include <vector>

namespace quorvel {

using namespace platform::ui;

// The durations offered, in minutes, in order.
const std::vector<int>& timedRecordingMinutes();

class frmSetupForm : public Form {
public:
  static constexpr int kFirstTickMs = 1000, kTickMs = 60000;

  frmSetupForm();
  Frame Frame1{this, "Frame1"};
  Label Label1{Frame1, "Label1"};
  ComboBox List1{Frame1, "List1"};
  CommandButton Command4{Frame1, "Command4"};
  CommandButton Label21{this, "Label21"};
  Timer Timer2{this, "Timer2"};

  // Ticks since Start, and the minutes read at the first tick.
  int64_t my_time_count = 0;
  double my_interval = 0;

  void Form_Load() override;
  void Form_Activate() override;
  void Command4_Click();
  void Timer2_Timer();
  void Label21_Click() { Hide(); }

protected:
  void Design() override;
};

inline DefaultForm<frmSetupForm> frmSetup;

}  // namespace quorvel
