#pragma once
// The plug-in dialog ("VST editor"): the plug-in's name, version and author, its programs, and
// its editor placed at the reference label; the window grows to hold the editor, never shrinks.
// Built afresh at every showing.
#include "platform/ui/Ui.h"

#include <QPoint>
#include <QSize>

class ActiveSoundEditor;

namespace batch {

class frmHostVstEditorForm : public platform::ui::Form {
public:
  frmHostVstEditorForm();

  int32_t m_idVst = 0;
  int m_nUserResponse = 0;
  ActiveSoundEditor* engine = nullptr;

  platform::ui::CommandButton CommandApply{this, "CommandApply"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};
  platform::ui::CommandButton CommandHideEditor{this, "CommandHideEditor"};
  platform::ui::Label LabelVstDescriptor{this, "LabelVstDescriptor"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::ComboBox ComboVstPrograms{this, "ComboVstPrograms"};
  platform::ui::Label LabelVstEditorPosition{this, "LabelVstEditorPosition"};

  void CommandHideEditor_Click();

protected:
  void Design() override;
  void Form_Load() override;

private:
  struct EditorInfo {
    bool hasEditor = false, shown = false;
    int width = 0, height = 0;
  };
  EditorInfo editorInfo();
  void showEditor();
  int px(int twips);
};

inline platform::ui::DefaultForm<frmHostVstEditorForm> frmHostVstEditor;

// The window's outer size in pixels for an editor: wider when the editor is wider than the client
// area (3 x the reference's left + the editor's width), taller when the editor does not fit below
// the reference (its height + the reference's top + 10); never smaller than now.
QSize vstHostSize(QSize outer, QSize client, QPoint reference, QSize editor);

}  // namespace batch
