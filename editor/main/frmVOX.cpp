/*
 * Asks for the sample rate of a VOX file before it is opened. showFor stores the path and shows
 * the window, and "Set Value" hands path and rate to the main window, which does the rest.
 */
#include "editor/main/frmVOX.h"

#include "editor/main/frmMain.h"

namespace quorvel {

frmVOXForm::frmVOXForm() : Form("frmVOX") { Command1.Click = [this] { Command1_Click(); }; }

void frmVOXForm::Design() {
  setCaption("Set FREQ for VOX file...");
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpWindowsDefault);
  // Without its Close command the user leaves the window through "Set Value".
  setControlBox(false);
  setClientSize(4200, 2400);
  Frame1.Move(120, 60, 3960, 1260);
  Option1.Move(240, 300, 1500, 300);
  Option1.setCaption("6000 Hz");
  Option1.setValue(true);
  Option2.Move(240, 720, 1500, 300);
  Option2.setCaption("8000 Hz");
  Command1.Move(2160, 420, 1560, 420);
  Command1.setCaption("Set Value");
  Label1.Move(120, 1380, 3960, 960);
  Label1.setCaption(
      "By default this is set to 6000 Hz - if changed may/ may not play at correct pitch due to a factor common to "
      "VOX file format.");
}

void frmVOXForm::showFor(const QString& path) {
  path_ = path;
  Show();
}

void frmVOXForm::Command1_Click() {
  // The two options exclude each other, so testing one is enough; 6000 is preselected in Design.
  const int rate = Option1.Value() ? 6000 : 8000;
  setMousePointer(vbDefault);
  // This handler does not hide the window itself.
  frmMain->voxConfirmed(path_, rate);
}

}  // namespace quorvel
