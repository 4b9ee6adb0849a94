#pragma once
// The export dialogs of the batch programs: frmExport (WAV, WMA, OGG Vorbis) and frmMP3_Export.
// GO sets frmExport's format list and shows the dialog of the chosen format modeless; OK hands
// the dialog's choices to the batch loop, which hides the dialog and runs; Cancel unloads it.
#include "batch/engine/BatchLoop.h"
#include "platform/ui/Ui.h"

namespace batch {

// What both dialogs hold: the rate, channel and width options (the widths in sight in frmExport
// only), the engine and loop the program sets, and the title of the current item.
class ExportDialog : public platform::ui::Form {
public:
  using Form::Form;

  ActiveSoundEditor* engine = nullptr;
  BatchLoop* loop = nullptr;
  // The title of the current item (read by the tag writers).
  QString the_file_name;

  platform::ui::Frame FrameResampleSettings{this, "FrameResampleSettings"};
  platform::ui::Frame Frame2{FrameResampleSettings, "Frame2"};
  platform::ui::OptionButton Option48000{Frame2, "Option48000"};
  platform::ui::OptionButton Option44100{Frame2, "Option44100"};
  platform::ui::OptionButton Option22050{Frame2, "Option22050"};
  platform::ui::OptionButton Option11025{Frame2, "Option11025"};
  platform::ui::Frame Frame3{FrameResampleSettings, "Frame3"};
  platform::ui::OptionButton OptionStereo{Frame3, "OptionStereo"};
  platform::ui::OptionButton OptionMono{Frame3, "OptionMono"};
  platform::ui::Frame FrameBitsPerSample{this, "FrameBitsPerSample"};
  platform::ui::OptionButton Option8bits{FrameBitsPerSample, "Option8bits"};
  platform::ui::OptionButton Option16bits{FrameBitsPerSample, "Option16bits"};
  platform::ui::OptionButton Option32Bits{FrameBitsPerSample, "Option32Bits"};
  platform::ui::OptionButton Option32BitsFloat{FrameBitsPerSample, "Option32BitsFloat"};

  static bool FileExists(const QString& path);
  // The chosen rate and channels.
  int chosenRate();
  int chosenChannels() { return OptionMono.Value() ? 1 : 2; }
};

class frmExportForm : public ExportDialog {
public:
  frmExportForm();

  // The selection range kept at load (0, -1 without one); no run follows it.
  int32_t m_nSelBegin = 0, m_nSelEnd = -1;

  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton Cancel{this, "Cancel"};
  // Out of sight.
  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::ComboBox ComboFormats{Frame1, "ComboFormats"};
  platform::ui::Frame Frame4{this, "Frame4"};
  platform::ui::OptionButton OptionExportFull{Frame4, "OptionExportFull"};
  platform::ui::OptionButton OptionExportSelection{Frame4, "OptionExportSelection"};
  platform::ui::TextBox txtFullPath{this, "txtFullPath"};

  // The choices OK hands to the loop.
  RunSettings settings();
  void ComboFormats_Click();
  void CommandOK_Click();

protected:
  void Design() override;
  void Form_Load() override;
};

class frmMP3_ExportForm : public ExportDialog {
public:
  frmMP3_ExportForm();

  platform::ui::Frame Frame5{this, "Frame5"};
  platform::ui::ComboBox Combo1{Frame5, "Combo1"};
  platform::ui::Label Label2{Frame5, "Label2"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton Command2{this, "Command2"};
  // Out of sight.
  platform::ui::ComboBox ComboOutputCBR{this, "ComboOutputCBR"};
  platform::ui::CommandButton Command3{this, "Command3"};
  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::ComboBox ComboFormats{Frame1, "ComboFormats"};

  // The bit-rate rebuilds: 48000, 22050, 11025 and Command3 end on "128 Kpbs"; 44100 selects the
  // first listed rate.
  void RebuildBitrates(bool selectFirst);
  // The bit rate OK uses (bit/s): the hidden list's text, or a rate typed into Combo1 that the
  // encoder lists at the chosen sample rate; 0 when neither.
  int chosenBitrate();
  void CommandOK_Click();

protected:
  void Design() override;
  void Form_Load() override;
  void Form_Activate() override;

private:
  void fillBitrates(int rate);
  void showDefaultBitrate();
};

inline platform::ui::DefaultForm<frmExportForm> frmExport;
inline platform::ui::DefaultForm<frmMP3_ExportForm> frmMP3_Export;

// The text of a bit rate in Combo1: "128000" -> "128 Kpbs".
QString bitrateCaption(const QString& bitsPerSecond);

}  // namespace batch
