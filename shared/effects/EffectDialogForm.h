#pragma once
// The frame every effect window stands on: a small topmost tool window with Apply and Cancel. In
// the editor's style it also has a keyboard-only in-place apply button (Command3) and the
// "Custom Settings: " box, in which the user saves the sliders under a name, loads a saved setting
// by picking it and deletes one; the deck style has neither (both are hidden and never act). The
// window renews its topmost place every second (Timer1).
//
// Derived windows give the sliders (their values for the preset file), the preset folder and the
// effect. Every window reaches the document through an EffectHost: its own (setHost) or the one
// the main window registered for all of them (setEffectHost).
#include "shared/effects/EffectHost.h"
#include "shared/effects/PresetStore.h"
#include "platform/ui/Ui.h"

#include <cstdint>
#include <vector>

namespace editor {

// The host every effect window uses unless it was given its own; nullptr clears it.
void setEffectHost(EffectHost* host);
EffectHost* effectHost();

class EffectDialogForm : public platform::ui::Form {
public:
  // `frameName`: the preset box is "Frame1" in some windows and "Frame2" in others.
  EffectDialogForm(const QString& name, const QString& frameName,
                   EffectDialogStyle style = EffectDialogStyle::Editor);

  EffectDialogStyle style() const { return style_; }
  bool deckStyle() const { return style_ == EffectDialogStyle::Deck; }

  void setHost(EffectHost& host) { host_ = &host; }
  EffectHost& host() const;

  // Selects the whole sound when the editor reports no selection.
  void select_it();

  platform::ui::CommandButton Command2{this, "Command2"};  // Cancel
  platform::ui::CommandButton Command1{this, "Command1"};  // Apply
  platform::ui::CommandButton Command3{this, "Command3"};  // in-place apply, reached by the keyboard only
  platform::ui::Frame PresetFrame;                          // "Custom Settings: "
  platform::ui::Label Label7{PresetFrame, "Label7"};
  platform::ui::TextBox txtSetting{PresetFrame, "txtSetting"};
  platform::ui::CommandButton Command4{PresetFrame, "Command4"};  // "Create Custom Setting"
  platform::ui::FileListBox File1{PresetFrame, "File1"};
  platform::ui::CommandButton Command5{PresetFrame, "Command5"};  // "Delete Selected"
  platform::ui::Timer Timer1{this, "Timer1"};

  void Form_Initialize() override;
  void Form_Load() override;

  virtual void Command1_Click() = 0;
  virtual void Command2_Click();
  virtual void Command3_Click() = 0;
  void Command4_Click();
  void Command5_Click();
  void File1_Click();
  void Timer1_Timer();

protected:
  // ---- what a window gives ----
  // The folder its preset buttons act on, asked at every click.
  virtual QString presetFolder() = 0;
  // The values a saved setting holds, in file order.
  virtual std::vector<int32_t> presetValues() = 0;
  // How many lines of a setting are read.
  virtual int presetValueCount() = 0;
  // Line k (1-based) of a loaded setting.
  virtual void takePresetValue(int k, int32_t value) = 0;
  // Controls before the preset box in the tab order; `presetTabReversed`: the box's controls come
  // as Delete, list, Create, name instead of name, Create, list, Delete.
  virtual std::vector<platform::ui::Control*> leadingTabOrder() = 0;
  bool presetTabReversed = false;
  const EffectDialogStyle style_;

  // ---- for the windows ----
  // The preset folder below the work folder's Effects on the work drive.
  QString effectsFolder(const QString& folderName) const;
  // Design of the shared parts: the preset box at (left, top), fixed size, and its controls
  // (hidden in the deck style).
  void designPresetFrame(int left, int top);
  // Design of Apply and Cancel at `top`, Cancel at `cancelLeft`, and Command3.
  void designButtons(int top, int cancelLeft, int command3Left, int command3Top, int command3Width = 1215);
  // The tool-window look of most effect windows.
  void designToolWindow(const QString& caption, int clientWidth, int clientHeight);
  // Points the list at the window's folder and picks its first setting (which loads it); nothing
  // in the deck style.
  void openPresetList();
  AudioEditor2& document() const;

private:
  void refreshPresetList();
  void applyTabOrder();
  EffectHost* host_ = nullptr;
  QString listFolder_;  // the folder the list shows (set at load)
};

}  // namespace editor
