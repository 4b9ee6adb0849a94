#pragma once
// The tag window for a freshly saved MP3, as far as the conversion window needs it now: the
// path box Text1 and a modeless show. Writing the tags belongs to the companion-tools work,
// which completes this window; until then OK and Cancel close it without writing.
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmRenameForm : public Form {
public:
  frmRenameForm();
  TextBox Text1{this, "Text1"};
  CheckBox Check1{this, "Check1"};
  CommandButton Command1{this, "Command1"};  // OK
  CommandButton Command2{this, "Command2"};  // Cancel

protected:
  void Design() override;
};

inline DefaultForm<frmRenameForm> frmRename;

}  // namespace quorvel
