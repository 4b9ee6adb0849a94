#pragma once
// Tessomar's window: the list of files to transform, the target folder and format, the tags and
// cover, the equaliser panel, GO and Cancel; the sound editor engine with its own (hidden) user
// interface lives on the same window (batch/engine/EngineWindow.h).
#include "batch/engine/BatchLoop.h"
#include "batch/engine/BatchRules.h"
#include "batch/engine/EqualizerBands.h"
#include "batch/engine/EngineWindow.h"
#include "platform/ui/Ui.h"

namespace tessomar {

class frmMainForm : public platform::ui::Form, public batch::BatchWindow {
public:
  frmMainForm();

  platform::ui::CommandButton Button38{this, "Button38"};
  platform::ui::CommandButton Button2{this, "Button2"};
  platform::ui::CommandButton Button3{this, "Button3"};
  platform::ui::Label Label9{this, "Label9"};
  platform::ui::Label Label14{this, "Label14"};
  platform::ui::ListBox lstFiles{this, "lstFiles"};
  platform::ui::Label Label21{this, "Label21"};
  platform::ui::Frame Frame9{this, "Frame9"};
  platform::ui::ControlArray<platform::ui::Label> LabelBand{Frame9, "LabelBand", 10};
  platform::ui::Slider Slider80Hz{Frame9, "Slider80Hz"};
  platform::ui::Slider Slider170Hz{Frame9, "Slider170Hz"};
  platform::ui::Slider Slider310Hz{Frame9, "Slider310Hz"};
  platform::ui::Slider Slider600Hz{Frame9, "Slider600Hz"};
  platform::ui::Slider Slider1000Hz{Frame9, "Slider1000Hz"};
  platform::ui::Slider Slider3000Hz{Frame9, "Slider3000Hz"};
  platform::ui::Slider Slider6000Hz{Frame9, "Slider6000Hz"};
  platform::ui::Slider Slider12000Hz{Frame9, "Slider12000Hz"};
  platform::ui::Slider Slider14000Hz{Frame9, "Slider14000Hz"};
  platform::ui::Slider Slider16000Hz{Frame9, "Slider16000Hz"};
  platform::ui::Label Label17{Frame9, "Label17"};
  platform::ui::ComboBox ComboPresets{Frame9, "ComboPresets"};
  platform::ui::CommandButton Button9{this, "Button9"};
  platform::ui::CommandButton Button10{this, "Button10"};
  platform::ui::Label Label10{this, "Label10"};
  platform::ui::TextBox txtPath{this, "txtPath"};
  platform::ui::CommandButton Button4{this, "Button4"};
  platform::ui::Frame Frame8{this, "Frame8"};
  platform::ui::Label Label18{Frame8, "Label18"};
  platform::ui::Label Label1{Frame8, "Label1"};
  platform::ui::TextBox txtArtist{Frame8, "txtArtist"};
  platform::ui::Label Label2{Frame8, "Label2"};
  platform::ui::TextBox txtAlbum{Frame8, "txtAlbum"};
  platform::ui::Label Label3{Frame8, "Label3"};
  platform::ui::TextBox txtGerne{Frame8, "txtGerne"};
  platform::ui::Label Label4{Frame8, "Label4"};
  platform::ui::TextBox txtYear{Frame8, "txtYear"};
  platform::ui::Label Label19{Frame8, "Label19"};
  platform::ui::Label Label15{Frame8, "Label15"};
  platform::ui::Label Label20{Frame8, "Label20"};
  platform::ui::Label Label16{Frame8, "Label16"};
  platform::ui::ListBox List2{Frame8, "List2"};
  platform::ui::Image Image1{Frame8, "Image1"};
  platform::ui::Label Shape1{Frame8, "Shape1"};
  platform::ui::CommandButton Button8{Frame8, "Button8"};
  platform::ui::TextBox Text2{Frame8, "Text2"};
  platform::ui::Frame Frame7{this, "Frame7"};
  platform::ui::OptionButton Option1{Frame7, "Option1"};
  platform::ui::OptionButton Option2{Frame7, "Option2"};
  platform::ui::OptionButton Option3{Frame7, "Option3"};
  platform::ui::OptionButton Option4{Frame7, "Option4"};
  platform::ui::CommandButton Button12{this, "Button12"};
  platform::ui::CommandButton Button5{this, "Button5"};
  platform::ui::CommandButton Button7{this, "Button7"};
  platform::ui::CommandButton Button6{this, "Button6"};
  platform::ui::ProgressBar ProgressBar1{this, "ProgressBar1"};
  // Out of sight: the effect tick boxes, the equaliser tick box and its button.
  platform::ui::Frame Frame3{this, "Frame3"};
  platform::ui::CheckBox Check1{Frame3, "Check1"};
  platform::ui::CheckBox Check18{Frame3, "Check18"};
  platform::ui::CheckBox Check17{Frame3, "Check17"};
  platform::ui::CheckBox Check2{Frame3, "Check2"};
  platform::ui::CheckBox Check8{Frame3, "Check8"};
  platform::ui::CheckBox Check9{Frame3, "Check9"};
  platform::ui::CheckBox Check10{Frame3, "Check10"};
  platform::ui::CheckBox Check11{Frame3, "Check11"};
  platform::ui::CheckBox Check14{Frame3, "Check14"};
  platform::ui::CheckBox Check15{Frame3, "Check15"};
  platform::ui::CheckBox Check20{Frame3, "Check20"};
  platform::ui::CheckBox Check21{Frame3, "Check21"};
  platform::ui::CheckBox Check22{Frame3, "Check22"};
  platform::ui::Frame Frame6{this, "Frame6"};
  platform::ui::CheckBox Check44{Frame6, "Check44"};
  platform::ui::CheckBox Check42{Frame6, "Check42"};
  platform::ui::CheckBox Check43{Frame6, "Check43"};
  platform::ui::Frame Frame2{this, "Frame2"};
  platform::ui::CheckBox Check12{Frame2, "Check12"};
  platform::ui::CheckBox Check4{Frame2, "Check4"};
  platform::ui::CheckBox Check6{Frame2, "Check6"};
  platform::ui::CheckBox Check19{this, "Check19"};
  platform::ui::CommandButton Button11{this, "Button11"};
  platform::ui::CommonDialog dlg{this, "dlg"};
  platform::ui::Timer Timer2{this, "Timer2"};
  batch::EngineWindow engine{this, ProgressBar1};
  ActiveSoundEditor& ActiveSoundEditor1 = engine.ActiveSoundEditor1;
  // The equaliser panel over the engine's bands.
  batch::EqualizerView eqPanel;
  // The runs and the preview.
  batch::BatchLoop loop;

  // The tick boxes of the effect chain, in chain order.
  std::array<platform::ui::CheckBox*, batch::kChainRows> chainBoxes();
  // The chosen target format.
  batch::TargetFormat targetFormat();

  // Handlers (public for tests that drive the window as a user would).
  void Button38_Click();
  void lstFiles_OLEDragDrop(const QStringList& files);
  void Button2_Click();
  void Button3_Click();
  void Timer2_Timer();
  void Button4_Click();
  void showFieldsFor(batch::TargetFormat format);
  void List2_OLEDragDrop(const QStringList& files);
  void Button8_Click();
  void Button6_Click();
  void Button7_Click() { loop.bCancelBatch = true; }
  void Button9_Click() { loop.preview(); }
  void Button5_Click();
  void Button12_Click();
  void mnuSupport_Click();

  // What the batch loop reads and sets on this window.
  int itemCount() override { return lstFiles.ListCount(); }
  QString selectItem(int index) override;
  QString selectedItem() override { return lstFiles.Text(); }
  QString targetFolder() override { return txtPath.Text(); }
  batch::TagTexts tagTexts() override;
  void showCaption(const QString& caption) override { setCaption(caption); }
  void enablePreview(bool on) override;
  void resetProgress() override { ProgressBar1.setValue(0); }
  void focusMain() override { SetFocus(); }
  void applyEffectChain() override;

protected:
  void Design() override;
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

private:
  void openSetting(const QString& name);
  void closeAfterRun();
  bool closeAfterRun_ = false;
};

inline platform::ui::DefaultForm<frmMainForm> frmMain;

// The program's settings key (web addresses).
inline const QString kSettingsKey = QStringLiteral("SOFTWARE\\AudioSuite\\Tessomar");

}  // namespace tessomar
