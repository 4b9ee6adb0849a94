#pragma once
// The WMA window that finishes Save As for WMA targets: one of eight encoding profiles,
// remembered in the settings.
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmWMAFormatForm : public Form {
public:
  frmWMAFormatForm();
  Frame Frame1{this, "Frame1"};
  ComboBox Combo1{Frame1, "Combo1"};
  CommandButton Command1{Frame1, "Command1"};  // Cancel
  CommandButton Command2{Frame1, "Command2"};  // OK
  TextBox Text1{this, "Text1"};

  void Form_Load() override;
  void Form_Activate() override;
  void Command2_Click();

protected:
  void Design() override;
};

inline DefaultForm<frmWMAFormatForm> frmWMAFormat;

}  // namespace quorvel
