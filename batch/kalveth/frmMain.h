#pragma once
// Kalveth's window: the batch window of the shared front end (batch/engine/BatchMainForm.h) with
// the effect, filter and mixing boxes on screen and an "Apply Equalizer" box in place of an
// equaliser panel.
#include "batch/engine/BatchMainForm.h"

namespace kalveth {

class frmMainForm : public batch::BatchMainForm {
public:
  frmMainForm();

  platform::ui::CheckBox Check19{Frame3, "Check19"};  // "Apply Equalizer"
  platform::ui::Label Label11{Frame8, "Label11"};
  platform::ui::Label Label12{Frame8, "Label12"};
  platform::ui::Label Label17{Frame8, "Label17"};
  platform::ui::Label Label13{Frame8, "Label13"};

  platform::ui::CheckBox& equalizerBox() override { return Check19; }
  void Button5_Click() override;

protected:
  void Design() override;
  void Form_Load() override;
  std::vector<platform::ui::Control*> tagLabels() override { return {&Label11, &Label12, &Label17, &Label13}; }
};

inline platform::ui::DefaultForm<frmMainForm> frmMain;

// The editor's help program, started from the program folder by the about box.
inline const QString kHelpProgram = QStringLiteral("Quorvel_Help.exe");

}  // namespace kalveth
