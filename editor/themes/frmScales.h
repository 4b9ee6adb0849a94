#pragma once
// frmScales: " - Scale View/ Type..." — the units of the editor's two rulers, applied at once.
#include "shared/effects/EffectHost.h"
#include "platform/ui/Ui.h"

namespace themes {

class frmScalesForm : public platform::ui::Form {
public:
  frmScalesForm();

  // Shows the window modeless for the main window's editor.
  void open(editor::EffectHost& host);

  platform::ui::Frame Frame5{this, "Frame5"};
  platform::ui::ControlArray<platform::ui::OptionButton> opHStype{Frame5, "opHStype", {1, 2}};
  platform::ui::Frame Frame4{this, "Frame4"};
  platform::ui::ControlArray<platform::ui::OptionButton> opVStype{Frame4, "opVStype", {1, 2, 3}};

  void Form_Load() override;
  void Form_Activate() override;

protected:
  void Design() override;

private:
  void opHStype_Click(int Index);
  void opVStype_Click(int Index);
  editor::EffectHost* host_ = nullptr;
  bool loading_ = false;
};

inline platform::ui::DefaultForm<frmScalesForm> frmScales;

}  // namespace themes
