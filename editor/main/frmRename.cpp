/*
 * Lays out a fixed dialog with a locked path box, a check box and two buttons. Both buttons just
 * unload it, so neither the check box nor the choice of button has a further effect.
 */
#include "editor/main/frmRename.h"

namespace quorvel {

frmRenameForm::frmRenameForm() : Form("frmRename") {
  Command1.Click = [this] { Unload(); };
  Command2.Click = [this] { Unload(); };
}

void frmRenameForm::Design() {
  setCaption("Add ID Tags to Saved MP3 File...");
  setBorderStyle(vbFixedDialog);
  setClientSize(6000, 1800);
  Text1.Move(120, 120, 5760, 300);
  Text1.setLocked(true);
  Check1.Move(120, 600, 3000, 300);
  Check1.setCaption("YES - Apply ID Tags");
  Command1.Move(3360, 1200, 1200, 420);
  Command1.setCaption("OK");
  Command2.Move(4680, 1200, 1200, 420);
  Command2.setCaption("Cancel");
}

}  // namespace quorvel
