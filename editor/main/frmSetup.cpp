/*
 * Records for a chosen number of minutes by starting the main window's recording and counting
 * timer ticks until it is time to stop. Start, ticks and stop share my_time_count, my_interval and
 * the timer's interval, and the stopping tick puts all of them back for the next run. The window
 * is hidden during the recording, while its timer keeps running.
 */
#include "editor/main/frmSetup.h"

#include "editor/main/LeadingNumber.h"
#include "editor/main/frmMain.h"

namespace quorvel {

// Built on the first call and kept for the whole run, so the reference stays valid. It holds 1 to
// 30 in single steps and then 25 coarser values up to 360, 55 in all.
const std::vector<int>& timedRecordingMinutes() {
  static const std::vector<int> minutes = [] {
    std::vector<int> m;
    for (int i = 1; i <= 30; ++i) m.push_back(i);
    for (int i : {32, 35, 40, 45, 47, 50, 55, 60, 70, 80, 90, 100, 120, 130, 140, 150, 160, 170, 180, 200, 240, 270,
                  300, 330, 360})
      m.push_back(i);
    return m;
  }();
  return minutes;
}

frmSetupForm::frmSetupForm() : Form("frmSetup") {
  Command4.Click = [this] { Command4_Click(); };
  Label21.Click = [this] { Label21_Click(); };
  Timer2.Tick = [this] { Timer2_Timer(); };
}

void frmSetupForm::Design() {
  setCaption("Timed Recording within the Editor");
  setBorderStyle(vbFixedDialog);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpOwner);
  setClientSize(5280, 1860);
  Label21.Move(4200, 60, 960, 300);
  Label21.setCaption("Close");
  Frame1.Move(120, 420, 5040, 1320);
  Frame1.setCaption("Recording Length Timer");
  Label1.Move(120, 330, 4800, 255);
  Label1.setCaption("Set timer to record for:                 minute(s)");
  List1.Move(1980, 270, 630, 315);  // in the blanks before "minute(s)"
  Command4.Move(1680, 780, 1680, 375);
  Command4.setCaption("Start Timer");
  Timer2.setInterval(kFirstTickMs);
  Timer2.setEnabled(false);
}

void frmSetupForm::Form_Load() {
  for (int m : timedRecordingMinutes()) List1.AddItem(QString::number(m));
}

void frmSetupForm::Form_Activate() {
  my_time_count = 0;
  my_interval = 0;
}

void frmSetupForm::Command4_Click() {
  // Zero minutes starts nothing, and the window stays as it is.
  if (leadingNumber(List1.Text()) == 0) return;
  my_time_count = 0;
  frmMain->Image54_Click();
  Timer2.setEnabled(true);
  // Prevents a second start while the timer runs; the stopping tick enables the button again.
  Command4.setEnabled(false);
}

// The stop comes when the count reaches the minutes + 1, so that a fraction or a negative number
// stops too (a whole number stops on exactly that tick).
void frmSetupForm::Timer2_Timer() {
  // For 5 minutes, tick 1 comes after 1 second and the others a minute apart, so tick 6 stops at
  // about 5 minutes 1 second. With 1.5 the limit is 2.5 and tick 3 stops; with -3 the first tick
  // already does.
  ++my_time_count;
  if (my_time_count == 1) {
    Hide();
    // Read once and the list disabled, so the length cannot change during the recording.
    my_interval = leadingNumber(List1.Text());
    List1.setEnabled(false);
  }
  Timer2.setInterval(kTickMs);
  if (double(my_time_count) < my_interval + 1) return;
  frmMain->Image3_Click();
  my_interval = 0;
  my_time_count = 0;
  List1.setEnabled(true);
  Command4.setEnabled(true);
  Timer2.setEnabled(false);
  // Without this the next run would wait a full minute for its first tick, which hides the window
  // and reads the length.
  Timer2.setInterval(kFirstTickMs);
}

}  // namespace quorvel
