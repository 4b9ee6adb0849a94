#pragma once
// The raw-format dialog ("Codec settings"): before a headerless file is loaded it asks for the
// encode mode, rate, channels and byte order. Every showing starts from the first entries; the
// answers stay in the members after the dialog is unloaded.
#include "batch/engine/EffectDialog.h"

namespace batch {

class frmRawCodecSettingsForm : public EffectDialog {
public:
  frmRawCodecSettingsForm();

  int32_t m_nEncodeMode = 0, m_nSamplerate = 0, m_nChannels = 0, m_bIsBigEndian = 0;

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::ComboBox ComboEncodeModes{this, "ComboEncodeModes"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::ComboBox ComboSampleRates{this, "ComboSampleRates"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::ComboBox ComboChannels{this, "ComboChannels"};
  platform::ui::CheckBox CheckBigEndian{this, "CheckBigEndian"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

  void CommandOK_Click();
  void CommandCancel_Click();

protected:
  void Design() override;
  void Form_Load() override;
};

inline platform::ui::DefaultForm<frmRawCodecSettingsForm> frmRawCodecSettings;

// The rates the dialog offers, in its order.
inline constexpr int kRawRates[] = {6000, 8000, 11025, 16000, 22050, 32000, 44100, 48000, 64000, 88200, 96000};

}  // namespace batch
