#pragma once
// The export dialogs of the batch programs: frmExport (WAV, WMA, OGG Vorbis) and frmMP3_Export.
// GO sets frmExport's format list and shows the dialog of the chosen format modeless.
#include "platform/ui/Ui.h"

namespace batch {

class frmExportForm : public platform::ui::Form {
public:
  frmExportForm();

  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::ComboBox ComboFormats{Frame1, "ComboFormats"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton Cancel{this, "Cancel"};

  // What OK runs (the batch loop), set by the program.
  std::function<void()> run;

protected:
  void Design() override;
  void Form_Load() override;
};

class frmMP3_ExportForm : public platform::ui::Form {
public:
  frmMP3_ExportForm();

  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton Command2{this, "Command2"};
  std::function<void()> run;

protected:
  void Design() override;
};

inline platform::ui::DefaultForm<frmExportForm> frmExport;
inline platform::ui::DefaultForm<frmMP3_ExportForm> frmMP3_Export;

}  // namespace batch
