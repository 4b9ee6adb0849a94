#pragma once
// The conversion dialog `frmConvert` that programs show to finish a Save As: rate options, mono or
// stereo, the WAV bits slider or the MP3 bit-rate slider, the target path, OK and Cancel. This
// class holds its layout and the handlers every program shares; each program derives its own
// window with its own load, activation and OK.
#include "platform/ui/Ui.h"
#include "shared/ConvertChoices.h"

#include <QString>
#include <QVariant>

class ConvertFormBase : public platform::ui::Form {
public:
  ConvertFormBase();

  platform::ui::Frame fraFreq{this, "fraFreq"};
  platform::ui::ControlArray<platform::ui::OptionButton> opFq{fraFreq, "opFq", 10};
  platform::ui::Frame fraCh{this, "fraCh"};
  platform::ui::ControlArray<platform::ui::OptionButton> opCh{fraCh, "opCh", 2};
  platform::ui::Frame fraMp3{this, "fraMp3"};
  platform::ui::Label lblMp3{fraMp3, "lblMp3"};
  platform::ui::TextBox Text2{fraMp3, "Text2"};
  platform::ui::Slider sldrBitrate{fraMp3, "sldrBitrate"};
  platform::ui::Frame fraWav{this, "fraWav"};
  platform::ui::Label lblWav{fraWav, "lblWav"};
  platform::ui::TextBox Text3{fraWav, "Text3"};
  platform::ui::Slider Slider1{fraWav, "Slider1"};
  platform::ui::CommandButton cmdCancel{this, "cmdCancel"};
  platform::ui::CommandButton cmdOk{this, "cmdOk"};
  platform::ui::Label lblSaveAs{this, "lblSaveAs"};
  platform::ui::TextBox txtSaveAs{this, "txtSaveAs"};

  QVariant Freq;
  int Chan = 0;
  QString my_ext;
  int vBitsPerSample = 16;

  virtual void cmdOk_Click() = 0;
  void cmdCancel_Click() { Unload(); }
  void Form_Unload(int& Cancel) override;

protected:
  void Design() override;
  // The rate option of Freq marked (none when the rate has none), and Mono or Stereo of Chan.
  void markRateAndChannels();
  // The bit-rate frame for an "mp3" ending, the bits frame for "wav"; others leave both.
  void showFrameFor(const QString& ext);
  void showBitRate();
  void showWavBits();
};
