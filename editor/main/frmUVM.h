#pragma once
// The floating level window: the player draws player 0's VU meter into its picture box. It has
// no title bar; pressing on its black margin drags it, the "X" hides it.
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmUVMForm : public Form {
public:
  frmUVMForm();
  PictureBox Picture1{this, "Picture1"};
  Label Label1{this, "Label1"};

  void Form_Activate() override;
  void Label1_Click() { Hide(); }

protected:
  void Design() override;
};

inline DefaultForm<frmUVMForm> frmUVM;

}  // namespace quorvel
