#pragma once
// What the main windows of the two batch programs share: the file list, the preview buttons, the
// target folder, the tag and cover fields, the target format, Help, Cancel and GO, the effect,
// filter and mixing tick boxes, the hidden engine and the batch loop, with their handlers. Each
// program lays the controls out itself (Design) and adds what only it has.
#include "batch/engine/BatchLoop.h"
#include "batch/engine/BatchRules.h"
#include "batch/engine/EngineWindow.h"
#include "platform/ui/Ui.h"
#include "shared/CoverFields.h"

#include <array>
#include <vector>

namespace batch {

class BatchMainForm : public platform::ui::Form, public BatchWindow {
public:
  // The run captions the loop writes: product + " - WORKING..." during a run, product after it.
  explicit BatchMainForm(const QString& product);

  platform::ui::CommandButton Button38{this, "Button38"};
  platform::ui::CommandButton Button2{this, "Button2"};
  platform::ui::CommandButton Button3{this, "Button3"};
  platform::ui::Label Label9{this, "Label9"};
  platform::ui::Label Label14{this, "Label14"};
  platform::ui::ListBox lstFiles{this, "lstFiles"};
  platform::ui::Label Label21{this, "Label21"};
  platform::ui::CommandButton Button9{this, "Button9"};
  platform::ui::CommandButton Button10{this, "Button10"};
  platform::ui::Label Label10{this, "Label10"};
  platform::ui::TextBox txtPath{this, "txtPath"};
  platform::ui::CommandButton Button4{this, "Button4"};
  platform::ui::Frame Frame8{this, "Frame8"};
  platform::ui::Label Label18{Frame8, "Label18"};
  platform::ui::TextBox txtArtist{Frame8, "txtArtist"};
  platform::ui::TextBox txtAlbum{Frame8, "txtAlbum"};
  platform::ui::TextBox txtGerne{Frame8, "txtGerne"};
  platform::ui::TextBox txtYear{Frame8, "txtYear"};
  platform::ui::Label Label19{Frame8, "Label19"};
  platform::ui::Label Label15{Frame8, "Label15"};
  platform::ui::Label Label20{Frame8, "Label20"};
  platform::ui::Label Label16{Frame8, "Label16"};
  platform::ui::ListBox List2{Frame8, "List2"};
  platform::ui::Image Image1{Frame8, "Image1"};
  platform::ui::Shape Shape1{Frame8, "Shape1"};
  platform::ui::CommandButton Button8{Frame8, "Button8"};
  platform::ui::TextBox Text2{Frame8, "Text2"};
  platform::ui::Frame Frame7{this, "Frame7"};
  platform::ui::OptionButton Option1{Frame7, "Option1"};
  platform::ui::OptionButton Option2{Frame7, "Option2"};
  platform::ui::OptionButton Option3{Frame7, "Option3"};
  platform::ui::OptionButton Option4{Frame7, "Option4"};
  platform::ui::CommandButton Button5{this, "Button5"};
  platform::ui::CommandButton Button7{this, "Button7"};
  platform::ui::CommandButton Button6{this, "Button6"};
  platform::ui::ProgressBar ProgressBar1{this, "ProgressBar1"};
  // The effect, filter and mixing tick boxes (the equaliser's box is each program's own).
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
  platform::ui::CommonDialog dlg{this, "dlg"};
  platform::ui::Timer Timer2{this, "Timer2"};
  EngineWindow engine{this, ProgressBar1};
  ActiveSoundEditor& ActiveSoundEditor1 = engine.ActiveSoundEditor1;
  // The runs and the preview.
  BatchLoop loop;

  // The "Apply Equalizer" tick box.
  virtual platform::ui::CheckBox& equalizerBox() = 0;
  // The tick boxes of the effect chain, in chain order.
  std::array<platform::ui::CheckBox*, kChainRows> chainBoxes();
  // The chosen target format.
  TargetFormat targetFormat();

  // Handlers (public for tests that drive the window as a user would).
  void Button38_Click();
  void lstFiles_OLEDragDrop(const QStringList& files);
  void Button2_Click();
  void Button3_Click();
  void Timer2_Timer();
  void Button4_Click();
  void showFieldsFor(TargetFormat format);
  void List2_OLEDragDrop(const QStringList& files);
  void Button8_Click();
  void Button6_Click();
  void Button7_Click() { loop.bCancelBatch = true; }
  void Button9_Click() { loop.preview(); }
  virtual void Button5_Click() = 0;

  // What the batch loop reads and sets on this window.
  int itemCount() override { return lstFiles.ListCount(); }
  QString selectItem(int index) override;
  QString selectedItem() override { return lstFiles.Text(); }
  QString itemText(int index) override { return lstFiles.List(index); }
  bool chainAsks() override;
  QString targetFolder() override { return txtPath.Text(); }
  TagTexts tagTexts() override;
  void showCaption(const QString& caption) override { setCaption(caption); }
  void enablePreview(bool on) override;
  void resetProgress() override { ProgressBar1.setValue(0); }
  void focusMain() override { SetFocus(); }
  void applyEffectChain() override;

protected:
  // Wires the handlers; programs call it from their constructor once their own controls exist.
  void wireFrontEnd();
  // The captions, styles and start values both windows share (each places the controls itself).
  void designCommon();
  // The end of both load steps: MP3's fields, and the export and equaliser dialogs bound to this
  // window's engine, loop and equaliser box.
  void bindDialogs();
  // The tag captions, shown and hidden with the tag boxes.
  virtual std::vector<platform::ui::Control*> tagLabels() = 0;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

private:
  CoverFields coverFields();
  void closeAfterRun();
  bool closeAfterRun_ = false;
};

}  // namespace batch
