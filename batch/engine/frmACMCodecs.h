#pragma once
// The engine's codec chooser ("choose an encoder and format..."): the installed codecs the
// encoder lists and the formats of the chosen one. Nothing is stored: OK and Cancel unload it.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "platform/ui/Ui.h"

namespace batch {

class frmACMCodecsForm : public platform::ui::Form {
public:
  frmACMCodecsForm();

  ActiveSoundEditor* engine = nullptr;

  platform::ui::Label Label3{this, "Label3"};
  platform::ui::ComboBox ComboCodecs{this, "ComboCodecs"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::ComboBox ComboCodecFormats{this, "ComboCodecFormats"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};

  // Fills the formats list with those of `codec`, the first chosen.
  void ListCodecFormats(int16_t codec);

protected:
  void Design() override;
  void Form_Load() override;
};

inline platform::ui::DefaultForm<frmACMCodecsForm> frmACMCodecs;

}  // namespace batch
