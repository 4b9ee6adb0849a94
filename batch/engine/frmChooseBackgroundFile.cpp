/*
 * Lets the user type or browse to a sound file and say whether it loops. Only OK copies the
 * controls into m_strPathname and m_bLoop, so edits that end in Cancel never reach those members.
 */
#include "batch/engine/frmChooseBackgroundFile.h"

#include "batch/engine/BatchRules.h"
#include "components/soundeditor/ActiveSoundEditor.h"

using namespace platform::ui;

namespace batch {

frmChooseBackgroundFileForm::frmChooseBackgroundFileForm() : EffectDialog("frmChooseBackgroundFile") {
  CommandBrowse.Click = [this] {
    // The open dialog belongs to the engine, so without one Browse does nothing.
    if (!engine) return;
    int filterIndex = 0;
    const QString path = engine->ShowOpenDialog("Load a sound file", "", soundFileFilter(), filterIndex);
    // An empty path leaves whatever was typed in the box.
    if (!path.isEmpty()) TextPathname.setText(path);
  };
  CommandOK.Click = [this] {
    m_strPathname = TextPathname.Text();
    m_bLoop = CheckLoop.Value() == vbChecked;
    Hide();
  };
  CommandCancel.Click = [this] { Unload(); };
}

void frmChooseBackgroundFileForm::Design() {
  designDialog("choose background file...", 6015, 1935);
  setBorderStyle(vbSizable);
  Label1.Move(120, 120, 5775, 255);
  Label1.setCaption("Enter sound file's full pathname or press the Browse button");
  TextPathname.Move(120, 420, 4575, 285);
  CommandBrowse.Move(4800, 390, 1095, 375);
  CommandBrowse.setCaption("Browse...");
  CheckLoop.Move(120, 900, 2295, 255);
  CheckLoop.setCaption("Apply in loop");
  CheckLoop.setValue(vbChecked);
  designButtons(CommandOK, CommandCancel, 4680, 1440, true);
}

}  // namespace batch
