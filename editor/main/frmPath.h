#pragma once
// Placeholder for the work-drive dialog: Config > "Set Temp Path (drive)" opens it; it tells
// where the work folder is and closes. The work-drive work replaces it with the real dialog.
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmPathForm : public Form {
public:
  frmPathForm();
  Label Label1{this, "Label1"};
  CommandButton Command1{this, "Command1"};
  void Form_Load() override;

protected:
  void Design() override;
};

inline DefaultForm<frmPathForm> frmPath;

}  // namespace quorvel
