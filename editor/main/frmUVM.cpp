/*
 * Shows the player's level meter in a small borderless black window that stays on top. The meter
 * is set up on activation, since it draws into the picture box's own widget.
 */
#include "editor/main/frmUVM.h"

#include "editor/main/frmMain.h"

namespace quorvel {

frmUVMForm::frmUVMForm() : Form("frmUVM") { Label1.Click = [this] { Label1_Click(); }; }

void frmUVMForm::Design() {
  setCaption("       VU Meter");
  setBorderStyle(vbBSNone);
  setBackColor(RGB(0, 0, 0));
  setClientSize(1440, 2805);
  setStartUpPosition(vbStartUpWindowsDefault);
  setShowInTaskbar(false);
  Picture1.Move(240, 240, 975, 2355);
  static_cast<Control&>(Picture1).setBackColor(RGB(0, 0, 0));  // PictureBox keeps its setter protected
  // Left 1200 plus width 240 puts the "X" flush with the right edge at 1440.
  Label1.Move(1200, 0, 240, 240);
  Label1.setCaption("X");
  Label1.setFontBold(true);
  Label1.setBackColor(RGB(0, 0, 0));
  Label1.setForeColor(RGB(0, 255, 0));
  // The window's own surface moves it, as a caption would.
  enableDragMove();
}

void frmUVMForm::Form_Activate() {
  player::DisplayObject& vu = frmMain->MP3Play1().VuMeter();
  // The display is created on the widget first; colours and Show then address that same display 0.
  vu.Create(0, Picture1.widget());
  vu.setForeColor1(0, int32_t(RGB(255, 0, 0)));
  vu.setForeColor2(0, int32_t(RGB(0, 255, 0)));
  vu.Show(0, -1);
  KeepOnTop(*this, true);
}

}  // namespace quorvel
