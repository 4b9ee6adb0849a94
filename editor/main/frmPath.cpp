#include "editor/main/frmPath.h"

#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"

namespace quorvel {

frmPathForm::frmPathForm() : Form("frmPath") { Command1.Click = [this] { Unload(); }; }

void frmPathForm::Design() {
  setCaption("Set Temp Path (drive)");
  setBorderStyle(vbFixedDialog);
  setClientSize(4800, 1500);
  Label1.Move(120, 120, 4560, 720);
  Command1.Move(3480, 960, 1200, 420);
  Command1.setCaption("OK");
}

void frmPathForm::Form_Load() {
  Label1.setCaption("Work folder: " + workFolderPath(frmMain->strTempDrive));
}

}  // namespace quorvel
