#pragma once
// "Add a new comment" / "Modify an existing comment": an ID3v2 comment frame's language (three
// letters, "ENG" to start with), description and text. When modifying, language and description
// are locked. The caller shows it modal, reads m_bCancel and the boxes, then unloads it.
#include "platform/ui/Ui.h"

namespace trellic {

class FormCommentAdd : public platform::ui::Form {
public:
  FormCommentAdd();

  bool m_bCancel = true;

  platform::ui::Label LabelLanguage{this, "LabelLanguage"};
  platform::ui::TextBox TextLanguage{this, "TextLanguage"};
  platform::ui::Label LabelDescription{this, "LabelDescription"};
  platform::ui::TextBox TextDescription{this, "TextDescription"};
  platform::ui::Label LabelComment{this, "LabelComment"};
  platform::ui::TextBox TextComment{this, "TextComment"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};

  // Before showing: the modify form, with the frame's language and description locked.
  void setModify(const QString& language, const QString& description, const QString& text);

  void CommandOK_Click();
  void CommandCancel_Click();

protected:
  void Design() override;
};

}  // namespace trellic
