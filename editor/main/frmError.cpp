/*
 * Shows a short notice that closes itself, driven by one timer. Activation clears the tick count
 * and starts the timer, and the third tick stops it and unloads the window. Ticking the box sets a
 * flag in the main window, which outlives this one.
 */
#include "editor/main/frmError.h"

#include "editor/main/frmMain.h"

namespace quorvel {

frmErrorForm::frmErrorForm() : Form("frmError") {
  Check1.Click = [this] { Check1_Click(); };
  Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmErrorForm::Design() {
  setCaption("ERROR Message");
  setBorderStyle(vbBSNone);
  setBackColor(RGB(255, 0, 0));
  setClientSize(4470, 1170);
  setStartUpPosition(vbStartUpOwner);
  setShowInTaskbar(false);
  Label1.Move(120, 90, 4230, 660);
  Label1.setBackColor(RGB(255, 0, 0));
  Label1.setForeColor(RGB(255, 255, 255));
  Label1.setFontBold(true);
  Label1.setCaption(
      "The Player is in the \"Pause\" mode: this means you can not do any editing unless/ until the Player Stop "
      "button has been clicked!");
  Check1.Move(120, 810, 4230, 270);
  Check1.setBackColor(RGB(255, 0, 0));
  Check1.setForeColor(RGB(255, 255, 255));
  Check1.setCaption("Don't show this message during my session...");
  Timer1.setInterval(2000);
  Timer1.setEnabled(false);
}

void frmErrorForm::Form_Activate() {
  ticks = 0;
  Timer1.setEnabled(true);
}

void frmErrorForm::Check1_Click() {
  if (Check1.Value() == vbChecked) frmMain->bNoPauseNote = true;
}

void frmErrorForm::Timer1_Timer() {
  // With an interval of 2000 ms, ticks one and two return here and the third closes the window
  // after about six seconds.
  if (++ticks < 3) return;
  Timer1.setEnabled(false);
  ticks = 0;
  Unload();
}

}  // namespace quorvel
