#pragma once
// "Add a new picture": the graphic file, a description and one of the 21 picture types. The
// caller shows it modal, reads m_bCancel and the controls, then unloads it.
#include "platform/ui/Ui.h"

class ActiveSoundEditor;

namespace trellic {

class FormPictureAdd : public platform::ui::Form {
public:
  // `editor` is the main window's control, whose open dialog the "..." button uses.
  explicit FormPictureAdd(ActiveSoundEditor& editor);

  bool m_bCancel = true;

  platform::ui::Label LabelPath{this, "LabelPath"};
  platform::ui::TextBox TextPicturePath{this, "TextPicturePath"};
  platform::ui::CommandButton CommandBrowse{this, "CommandBrowse"};
  platform::ui::Label LabelDescription{this, "LabelDescription"};
  platform::ui::TextBox TextDescription{this, "TextDescription"};
  platform::ui::Label LabelType{this, "LabelType"};
  platform::ui::ComboBox ComboPictureType{this, "ComboPictureType"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};

  void Form_Load() override;
  void CommandBrowse_Click();
  void CommandOK_Click();
  void CommandCancel_Click();

protected:
  void Design() override;

private:
  ActiveSoundEditor& editor_;
};

}  // namespace trellic
