/*
 * Builds the comment dialog and ends it by hiding the form, so the typed text is still in the
 * boxes when the caller looks at the result.
 */
#include "tagging/trellic/FormCommentAdd.h"

namespace trellic {

using namespace platform::ui;

FormCommentAdd::FormCommentAdd() : Form("FormCommentAdd") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { CommandCancel_Click(); };
}

void FormCommentAdd::Design() {
  setCaption("Add a new comment");
  setBorderStyle(vbFixedDialog);
  setControlBox(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(6285, 3660);
  LabelLanguage.setCaption("Language");
  LabelLanguage.Move(120, 120, 1095, 225);
  TextLanguage.Move(120, 360, 1095, 375);
  TextLanguage.setMaxLength(3);
  TextLanguage.setText("ENG");
  LabelDescription.setCaption("Description");
  LabelDescription.Move(1320, 120, 4815, 225);
  TextDescription.Move(1320, 360, 4815, 375);
  LabelComment.setCaption("Comment");
  LabelComment.Move(120, 960, 6015, 225);
  TextComment.setMultiLine(true);
  TextComment.Move(120, 1200, 6015, 1575);
  CommandCancel.setCaption("Cancel");
  CommandCancel.Move(2760, 3000, 1575, 495);
  CommandCancel.setCancel(true);
  CommandOK.setCaption("OK");
  CommandOK.Move(4560, 3000, 1575, 495);
}

// Has to run after Design, which sets the same caption and language: in the other order a frame's
// "DEU" would be replaced by "ENG".
void FormCommentAdd::setModify(const QString& language, const QString& description, const QString& text) {
  setCaption("Modify an existing comment");
  TextLanguage.setText(language);
  TextDescription.setText(description);
  TextComment.setText(text);
  TextLanguage.setLocked(true);
  TextDescription.setLocked(true);
}

void FormCommentAdd::CommandOK_Click() {
  // The flag starts out true, so OK is the one path that reports an accepted entry.
  m_bCancel = false;
  Hide();
}

void FormCommentAdd::CommandCancel_Click() {
  // Set again here because an earlier OK on the same form would have left it false.
  m_bCancel = true;
  Hide();
}

}  // namespace trellic
