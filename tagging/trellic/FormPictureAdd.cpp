/*
 * Builds the picture dialog, fills its type list on load and ends by hiding, so the path,
 * description and chosen type remain readable; the picture file itself is not opened here.
 */
#include "tagging/trellic/FormPictureAdd.h"

#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/tags/TagPictures.h"
#include "tagging/trellic/TagEditorTables.h"

namespace trellic {

using namespace platform::ui;

FormPictureAdd::FormPictureAdd(ActiveSoundEditor& editor) : Form("FormPictureAdd"), editor_(editor) {
  CommandBrowse.Click = [this] { CommandBrowse_Click(); };
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { CommandCancel_Click(); };
}

void FormPictureAdd::Design() {
  setCaption("Add a new picture");
  setBorderStyle(vbFixedDialog);
  setControlBox(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(6285, 3060);
  LabelPath.setCaption("Pathname");
  LabelPath.Move(120, 120, 5655, 225);
  TextPicturePath.Move(120, 360, 5655, 375);
  CommandBrowse.setCaption("...");
  CommandBrowse.Move(5760, 360, 375, 375);
  LabelDescription.setCaption("Description");
  LabelDescription.Move(120, 960, 5655, 225);
  TextDescription.Move(120, 1200, 5655, 375);
  LabelType.setCaption("Type");
  LabelType.Move(120, 1560, 5655, 225);
  ComboPictureType.Move(120, 1800, 5655, 315);
  ComboPictureType.setStyle(vbComboDropdownList);
  CommandCancel.setCaption("Cancel");
  CommandCancel.Move(2400, 2400, 1575, 495);
  CommandCancel.setCancel(true);
  CommandOK.setCaption("OK");
  CommandOK.Move(4200, 2400, 1575, 495);
}

void FormPictureAdd::Form_Load() {
  // Types are added in ascending order from 0 to 20, so a row's index equals its type number: row
  // 3 holds the text of type 3. Sorting the list or inserting a row would break that match.
  for (int type = 0; type <= 20; ++type) ComboPictureType.AddItem(soundeditor::pictureTypeText(type));
  ComboPictureType.setListIndex(0);
}

void FormPictureAdd::CommandBrowse_Click() {
  // The open dialog needs a variable for the filter index; its value is not used afterwards.
  int filterIndex = 0;
  const QString path = editor_.ShowOpenDialog("Load a graphic file", "", graphicsFilter(), filterIndex);
  // An empty path means no file was chosen, so a pathname already in the box is kept.
  if (!path.isEmpty()) TextPicturePath.setText(path);
}

void FormPictureAdd::CommandOK_Click() {
  m_bCancel = false;
  Hide();
}

void FormPictureAdd::CommandCancel_Click() {
  m_bCancel = true;
  Hide();
}

}  // namespace trellic
