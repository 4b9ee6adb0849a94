#pragma once
// The volume settings of Amplify (flat) and Fade All (sliding). Its layout is made by its load
// step alone: shown again for the other tick box after an OK, it keeps its first layout, and both
// effects read the one pair of values of its last OK.
#include "batch/engine/EffectDialog.h"

namespace batch {

class frmVolumeForm : public EffectDialog {
public:
  frmVolumeForm();

  int16_t m_nVolumeMode = 0;  // 0 flat, 1 sliding
  int16_t m_nInitialVolume = 0, m_nFinalVolume = 0;
  int32_t m_nAffectedChannels = 0;

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::Label LabelInitialVolume{this, "LabelInitialVolume"};
  platform::ui::TextBox TextInitialVolume{this, "TextInitialVolume"};
  platform::ui::Label LabelFinalVolume{this, "LabelFinalVolume"};
  platform::ui::TextBox TextFinalVolume{this, "TextFinalVolume"};
  platform::ui::Frame FrameChannels{this, "FrameChannels"};
  platform::ui::OptionButton OptionBoth{FrameChannels, "OptionBoth"};
  platform::ui::OptionButton OptionLeft{FrameChannels, "OptionLeft"};
  platform::ui::OptionButton OptionRight{FrameChannels, "OptionRight"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

  void CommandOK_Click();

protected:
  void Design() override;
  void Form_Load() override;

private:
  ChannelOptions channels_{FrameChannels, OptionBoth, OptionLeft, OptionRight};
};

class frmVolumeAutomationForm : public EffectDialog {
public:
  frmVolumeAutomationForm();

  int32_t m_nAffectedChannels = 0;

  platform::ui::ControlArray<platform::ui::Label> LabelNote{this, "LabelNote", 5};
  platform::ui::ControlArray<platform::ui::Frame> FramePoint{this, "FramePoint", 6};
  std::vector<std::unique_ptr<platform::ui::TextBox>> TextPositionPoint, TextVolumePoint;
  std::vector<std::unique_ptr<platform::ui::Label>> LabelPosition, LabelVolume;
  platform::ui::Frame FrameChannels{this, "FrameChannels"};
  platform::ui::OptionButton OptionBoth{FrameChannels, "OptionBoth"};
  platform::ui::OptionButton OptionLeft{FrameChannels, "OptionLeft"};
  platform::ui::OptionButton OptionRight{FrameChannels, "OptionRight"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

  void CommandOK_Click();

protected:
  void Design() override;
  void Form_Load() override;

private:
  ChannelOptions channels_{FrameChannels, OptionBoth, OptionLeft, OptionRight};
};

inline platform::ui::DefaultForm<frmVolumeForm> frmVolume;
inline platform::ui::DefaultForm<frmVolumeAutomationForm> frmVolumeAutomation;

}  // namespace batch
