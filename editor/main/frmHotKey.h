#pragma once
// The hot-key list: shows the text shipped beside the program ("hot_keys.txt").
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmHotKeyForm : public Form {
public:
  frmHotKeyForm() : Form("frmHotKey") {}
  RichTextBox RichTextBox1{this, "RichTextBox"};
  void Form_Load() override;

protected:
  void Design() override;
};

inline DefaultForm<frmHotKeyForm> frmHotKey;

}  // namespace quorvel
