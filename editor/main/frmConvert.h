#pragma once
// The conversion window that finishes Save As for WAV, MP3/MP2 and other targets: rate, channels,
// WAV bits or MP3 bit rate, remembered in the settings. OK writes; nothing is marked saved
// unless the write succeeded.
#include "platform/ui/Ui.h"

#include <QVariant>

namespace quorvel {

using namespace platform::ui;

class frmConvertForm : public Form {
public:
  frmConvertForm();

  Frame fraFreq{this, "fraFreq"};
  ControlArray<OptionButton> opFq{fraFreq, "opFq", 10};
  Frame fraCh{this, "fraCh"};
  ControlArray<OptionButton> opCh{fraCh, "opCh", 2};
  Frame fraMp3{this, "fraMp3"};
  Label lblMp3{fraMp3, "lblMp3"};
  TextBox Text2{fraMp3, "Text2"};
  Slider sldrBitrate{fraMp3, "sldrBitrate"};
  Frame fraWav{this, "fraWav"};
  Label lblWav{fraWav, "lblWav"};
  TextBox Text3{fraWav, "Text3"};
  Slider Slider1{fraWav, "Slider1"};
  CommandButton cmdCancel{this, "cmdCancel"};
  CommandButton cmdOk{this, "cmdOk"};
  Label lblSaveAs{this, "lblSaveAs"};
  TextBox txtSaveAs{this, "txtSaveAs"};

  QVariant Freq;
  int Chan = 0;
  QString my_ext;
  int vBitsPerSample = 16;

  void Form_Load() override;
  void Form_Activate() override;
  void cmdOk_Click();
  void cmdCancel_Click() { Unload(); }

protected:
  void Design() override;

private:
  void showBitRate();
  void showWavBits();
  // Writes the target; 0 or the editor's error.
  int writeTarget();
};

inline DefaultForm<frmConvertForm> frmConvert;

}  // namespace quorvel
