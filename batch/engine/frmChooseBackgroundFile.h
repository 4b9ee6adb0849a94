#pragma once
// The background sound of a run ("choose background file..."): a path, typed or browsed, and
// whether it repeats over the whole sound. Its Cancel leaves the tick box and the members alone.
#include "batch/engine/EffectDialog.h"

namespace batch {

class frmChooseBackgroundFileForm : public EffectDialog {
public:
  frmChooseBackgroundFileForm();

  QString m_strPathname;
  bool m_bLoop = false;

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox TextPathname{this, "TextPathname"};
  platform::ui::CommandButton CommandBrowse{this, "CommandBrowse"};
  platform::ui::CheckBox CheckLoop{this, "CheckLoop"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

protected:
  void Design() override;
};

inline platform::ui::DefaultForm<frmChooseBackgroundFileForm> frmChooseBackgroundFile;

}  // namespace batch
