#pragma once
// The batch engine's options dialog: the playback device and where the engine keeps the sound.
// Its load always chooses the temporary file, so its OK always sets storage mode 1.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "platform/ui/Ui.h"

namespace batch {

class frmOptionsForm : public platform::ui::Form {
public:
  frmOptionsForm();

  ActiveSoundEditor* engine = nullptr;

  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::ComboBox ComboOutputDevices{Frame1, "ComboOutputDevices"};
  platform::ui::Frame Frame2{this, "Frame2"};
  platform::ui::OptionButton OptionMemoryBuffer{Frame2, "OptionMemoryBuffer"};
  platform::ui::OptionButton OptionTempFile{Frame2, "OptionTempFile"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};

  void CommandOK_Click();

protected:
  void Design() override;
  void Form_Load() override;
};

inline platform::ui::DefaultForm<frmOptionsForm> frmOptions;

}  // namespace batch
