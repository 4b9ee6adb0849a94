/*
 * Lets the user choose the playback device and hands the choice to the engine. The caller sets
 * engine before the form loads; Form_Load then lists the devices and selects the current one. OK
 * passes on the storage mode and the device, while Cancel unloads without touching the engine.
 * With no engine the list stays empty and OK merely closes the dialog.
 */
#include "batch/engine/frmOptions.h"

using namespace platform::ui;

namespace batch {

frmOptionsForm::frmOptionsForm() : Form("frmOptions") {
  CommandOK.Click = [this] { CommandOK_Click(); };
  CommandCancel.Click = [this] { Unload(); };
}

void frmOptionsForm::Design() {
  setCaption("options");
  setBorderStyle(vbFixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(5295, 2205);
  Frame1.Move(120, 120, 5055, 855);
  Frame1.setCaption("Playback devices");
  ComboOutputDevices.Move(120, 360, 4815, 315);
  ComboOutputDevices.setStyle(vbComboDropdownList);
  Frame2.Move(120, 2400, 5055, 855);  // below the client area
  Frame2.setCaption("Sound storage mode");
  OptionMemoryBuffer.Move(120, 300, 2295, 255);
  OptionMemoryBuffer.setCaption("Inside memory buffer");
  OptionTempFile.Move(2520, 300, 2295, 255);
  OptionTempFile.setCaption("Inside temporary file");
  CommandCancel.Move(2640, 1680, 1215, 375);
  CommandCancel.setCaption("Cancel");
  CommandOK.Move(3960, 1680, 1215, 375);
  CommandOK.setCaption("OK");
}

void frmOptionsForm::Form_Load() {
  OptionTempFile.setValue(true);
  OptionMemoryBuffer.setValue(false);
  if (!engine) return;
  for (int i = 0; i < engine->OutputDeviceCount(); ++i) ComboOutputDevices.AddItem(engine->OutputDeviceName(i));
  const int current = engine->CurrentOutputDevice();
  // An index outside the list selects nothing; with three devices only 0 to 2 are accepted.
  if (current >= 0 && current < ComboOutputDevices.ListCount()) ComboOutputDevices.setListIndex(current);
}

void frmOptionsForm::CommandOK_Click() {
  if (engine) {
    if (OptionMemoryBuffer.Value()) engine->SetStorageMode(0);
    else if (OptionTempFile.Value()) engine->SetStorageMode(1);
    // The list index is the device number, because Form_Load adds the devices in order from 0.
    engine->SelectOutputDevice(int16_t(ComboOutputDevices.ListIndex()));
  }
  Unload();
}

}  // namespace batch
