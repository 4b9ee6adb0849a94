#pragma once
// Prundle's save-settings dialog: the shared conversion dialog with its own load (the deck's own
// rate and channels), activation (128 kbit/s and 16 bits again each time) and OK (writes the
// deck named by intSaveDeck, read when OK is pressed). Nothing is stored.
#include "shared/ConvertForm.h"

namespace overdub {

class frmConvertForm : public ConvertFormBase {
public:
  void Form_Load() override;
  void Form_Activate() override;
  void cmdOk_Click() override;
};

inline platform::ui::DefaultForm<frmConvertForm> frmConvert;

}  // namespace overdub
