/*
 * Declares the converter window with its controls, the sound editor control that does the
 * converting, and the handlers joining them. User clicks and timer ticks go from the controls to
 * the handlers, which read the options through the private chosen functions; progress comes back
 * through the three ActiveSoundEditor1 handlers.
 */
#pragma once
// The converter's one window: a list of sound files, one output format with its rate, channels,
// bits and processing choices, and a run through the sound editor control with its progress.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "platform/ui/Ui.h"

namespace converter {

class frmMainForm : public platform::ui::Form {
public:
  frmMainForm();

  // Members are built in the order written, and each control is handed its parent, so a frame must
  // stand above the controls placed in it.
  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::SMButton CommandAddSong1{Frame1, "CommandAddSong1"};
  platform::ui::SMButton CommandAddFolder{Frame1, "CommandAddFolder"};
  platform::ui::SMButton CommandRemove1{Frame1, "CommandRemove1"};
  platform::ui::SMButton Button1{Frame1, "Button1"};
  platform::ui::ListBox List1{Frame1, "List1"};
  platform::ui::SMButton CommandStart{Frame1, "CommandStart"};
  platform::ui::Frame FrameResampleSettings{this, "FrameResampleSettings"};
  platform::ui::Label Label1{FrameResampleSettings, "Label1"};
  platform::ui::ComboBox ComboFormats{FrameResampleSettings, "ComboFormats"};
  platform::ui::CheckBox CheckKeepTags{FrameResampleSettings, "CheckKeepTags"};
  platform::ui::CheckBox CheckNormalize{FrameResampleSettings, "CheckNormalize"};
  platform::ui::CheckBox CheckRemoveDCOffset{FrameResampleSettings, "CheckRemoveDCOffset"};
  // Option buttons exclude one another within their parent, so rate, channels and bits each need a
  // frame of their own to be chosen independently.
  platform::ui::Frame FrameFrequencies{FrameResampleSettings, "FrameFrequencies"};
  platform::ui::OptionButton Option48000{FrameFrequencies, "Option48000"};
  platform::ui::OptionButton Option44100{FrameFrequencies, "Option44100"};
  platform::ui::OptionButton Option22050{FrameFrequencies, "Option22050"};
  platform::ui::OptionButton Option11025{FrameFrequencies, "Option11025"};
  platform::ui::Frame FrameChannels{FrameResampleSettings, "FrameChannels"};
  platform::ui::OptionButton OptionStereo{FrameChannels, "OptionStereo"};
  platform::ui::OptionButton OptionMono{FrameChannels, "OptionMono"};
  platform::ui::Frame FrameBitsPerSample{FrameResampleSettings, "FrameBitsPerSample"};
  platform::ui::OptionButton Option8bits{FrameBitsPerSample, "Option8bits"};
  platform::ui::OptionButton Option16bits{FrameBitsPerSample, "Option16bits"};
  platform::ui::OptionButton Option32Bits{FrameBitsPerSample, "Option32Bits"};
  platform::ui::OptionButton Option32BitsFloat{FrameBitsPerSample, "Option32BitsFloat"};
  platform::ui::Label Label4{FrameResampleSettings, "Label4"};
  platform::ui::TextBox TextOutputPath{FrameResampleSettings, "TextOutputPath"};
  platform::ui::SMButton CommandBrowseFolder{FrameResampleSettings, "CommandBrowseFolder"};
  platform::ui::Frame Frame2{this, "Frame2"};
  platform::ui::Label LabelStatusFile{Frame2, "LabelStatusFile"};
  platform::ui::ProgressBar ProgressBarFilePerc{Frame2, "ProgressBarFilePerc"};
  platform::ui::Label LabelStatusTotal{Frame2, "LabelStatusTotal"};
  platform::ui::ProgressBar ProgressBarTotalPerc{Frame2, "ProgressBarTotalPerc"};
  platform::ui::Timer Timer1{this, "Timer1"};

  // Declared after the controls and therefore destroyed before them, so the widgets its event
  // handlers use outlive it.
  ActiveSoundEditor ActiveSoundEditor1;

  // Form_Load connects the control's events and Form_Unload disconnects them; an event added to
  // one belongs in the other as well.
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  void ComboFormats_Click();
  void CommandAddSong1_Click();
  void CommandAddFolder_Click();
  void CommandRemove1_Click();
  void Button1_Click();
  void CommandBrowseFolder_Click();
  void CommandStart_Click();
  void Timer1_Timer();

  // FileIndex counts from 0, and the label adds 1 for display.
  void ActiveSoundEditor1_ConversionStart(int FileIndex);
  void ActiveSoundEditor1_ConversionPerc(int FileIndex, int Percent);
  void ActiveSoundEditor1_ConversionDone(int Converted, int Failed);

protected:
  void Design() override;

private:
  // These three return a usable value even when no option is set: WAV, 44100 and 16.
  int chosenKind();
  int chosenRate();
  int chosenBits();
  // The caption is the only record of a run, so this text must match the one set in
  // ActiveSoundEditor1_ConversionStart exactly. Rewording or translating it in one place would
  // make a running conversion look idle, and the button would start again instead of stopping.
  bool running() { return CommandStart.Caption() == "STOP"; }
};

}  // namespace converter
