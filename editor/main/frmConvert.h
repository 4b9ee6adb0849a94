#pragma once
// The conversion window that finishes Save As for WAV, MP3/MP2 and other targets: rate, channels,
// WAV bits or MP3 bit rate, remembered in the settings. OK writes; nothing is marked saved
// unless the write succeeded.
#include "shared/ConvertForm.h"

#include <QVariant>

namespace quorvel {

using namespace platform::ui;

class frmConvertForm : public ConvertFormBase {
public:
  void Form_Load() override;
  void Form_Activate() override;
  void cmdOk_Click() override;

private:
  // Writes the target; 0 or the editor's error.
  int writeTarget();
};

inline DefaultForm<frmConvertForm> frmConvert;

}  // namespace quorvel
