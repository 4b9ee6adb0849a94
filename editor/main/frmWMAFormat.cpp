/*
 * Lets the user pick a WMA profile and then saves the editor's document in that format. The path
 * must be in Text1 before OK is pressed, since that box is where the save reads it. The chosen row
 * is remembered in the settings and selected again on the next activation.
 */
#include "editor/main/frmWMAFormat.h"

#include "editor/main/SaveChoices.h"
#include "editor/main/WorkFolder.h"
#include "editor/main/frmMain.h"
#include "shared/MRegistry.h"

namespace quorvel {

frmWMAFormatForm::frmWMAFormatForm() : Form("frmWMAFormat") {
  Command1.Click = [this] { Unload(); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmWMAFormatForm::Design() {
  setCaption("Set WMA Format...");
  setBorderStyle(vbFixedSingle);
  setStartUpPosition(vbStartUpOwner);
  setClientSize(6000, 1800);
  Frame1.Move(120, 60, 5760, 1140);
  Combo1.Move(120, 300, 5520, 300);
  Combo1.setStyle(vbComboDropdown);
  Command1.Move(3000, 660, 1200, 400);
  Command1.setCaption("&Cancel");
  Command2.Move(4440, 660, 1200, 400);
  Command2.setCaption("O&K");
  Text1.Move(120, 1320, 5760, 300);
  Text1.setLocked(true);
}

void frmWMAFormatForm::Form_Load() {
  for (const WmaProfile& p : wmaProfiles()) Combo1.AddItem(QString::fromUtf8(p.text));
}

void frmWMAFormatForm::Form_Activate() {
  // Needs the rows that Form_Load added, as the stored value is turned into a row index.
  Combo1.setListIndex(wmaIndexFromStored(MRegistry::GetRegString(kAppKey, kConfigSection, "WMA_Format", QString())));
}

void frmWMAFormatForm::Command2_Click() {
  frmMainForm& main = *frmMain;
  AudioEditor2& ed = main.editor();
  Hide();
  const int index = Combo1.ListIndex();
  // ListIndex is negative when no row is selected. Text without a row sets no profile at all, so
  // the editor's present one stays in force.
  if (index >= 0 && index < 8) ed.SaveFormat().SetWmaProfile(wmaProfiles()[size_t(index)].number);
  else if (Combo1.Text().isEmpty()) ed.SaveFormat().SetWmaProfile(kWmaProfileNoEntry);
  main.open.strFilePath = Text1.Text();
  const QString path = main.open.strFilePath;
  const int result = ed.Save(path, false, AudioEditor2::FormatWma);
  // A failed save leaves the main window's file name and the stored format unchanged.
  if (result != 0) {
    MsgBox(cannotSaveText(path, result), vbOKOnly, App::Title());
    Unload();
    return;
  }
  main.txtFile_Name.setText(path);
  // Stores the row and not the profile number: the third row is saved as "2".
  MRegistry::SaveRegString(kAppKey, kConfigSection, "WMA_Format", QString::number(index));
  Unload();
}

}  // namespace quorvel
