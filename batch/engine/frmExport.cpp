#include "batch/engine/frmExport.h"

using namespace platform::ui;

namespace batch {

frmExportForm::frmExportForm() : Form("frmExport") {
  CommandOK.Click = [this] {
    if (run) run();
  };
  Cancel.Click = [this] { Unload(); };
}

void frmExportForm::Design() {
  setCaption("export sample rate...");
  setBorderStyle(vbFixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(5085, 2790);
  Frame1.Move(5400, 120, 2535, 615);  // outside the client area
  Frame1.setCaption("Output format");
  ComboFormats.Move(120, 240, 2295, 315);
  ComboFormats.setStyle(vbComboDropdownList);
  CommandOK.Move(3720, 2280, 1215, 375);
  CommandOK.setCaption("OK");
  Cancel.Move(2400, 2280, 1215, 375);
  Cancel.setCaption("Cancel");
}

void frmExportForm::Form_Load() {
  for (const char* e : {"Microsoft WAV", "MP3", "Windows Media Audio (WMA)", "OGG Vorbis"}) ComboFormats.AddItem(e);
  ComboFormats.setListIndex(0);
}

frmMP3_ExportForm::frmMP3_ExportForm() : Form("frmMP3_Export") {
  CommandOK.Click = [this] {
    if (run) run();
  };
  Command2.Click = [this] { Unload(); };
}

void frmMP3_ExportForm::Design() {
  setCaption("MP3 Sample Rate Options...");
  setBorderStyle(vbFixedDialog);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(3495, 4680);
  CommandOK.Move(2160, 4200, 1215, 375);
  CommandOK.setCaption("OK");
  Command2.Move(840, 4200, 1215, 375);
  Command2.setCaption("Cancel");
}

}  // namespace batch
