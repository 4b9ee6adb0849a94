// frmMain: the input devices and their sources (the record object's lists, never shown), the
// input volume slider, the sound settings command, and the windows that drive recording (the
// timed recording, the gain control and the pre-record wizard).
#include "editor/main/frmAGC.h"
#include "editor/main/frmMain.h"
#include "editor/main/frmRecord_Wizard.h"
#include "editor/main/frmSetup.h"

namespace quorvel {

void frmMainForm::designInput() {
  Label1.Move(6720, 7905, 1500, 300);
  Label1.setCaption("Input Volume:");
  sldrVolumeInp.Move(8280, 7845, 5100, 375);
  sldrVolumeInp.setMin(0);
  sldrVolumeInp.setMax(65535);
  sldrVolumeInp.setValue(50);
  sldrVolumeInp.setTickStyle(sldNoTicks);
  sldrVolumeInp.setToolTipText("Set input volume");
  cmbSrcInput.setStyle(vbComboDropdownList);
  Timer3.setInterval(1000);
  Timer3.setEnabled(false);
}

void frmMainForm::wireInput() {
  cmbDevInput.Click = [this] { cmbDevInput_Click(); };
  cmbSrcInput.Click = [this] { cmbSrcInput_Click(); };
  sldrVolumeInp.ValueChanging = [this](int v) { sldrVolumeInp_ValueChanging(v); };
  Label1.DblClick = [this] { Label1_DblClick(); };
  Timer3.Tick = [this] { Timer3_Timer(); };
  mnuWinsControl.Click = [this] { mnuWinsControl_Click(); };
  Button52.Click = [this] { Button52_Click(); };
  mnu_AGC.Click = [this] { mnu_AGC_Click(); };
  mnuRecordWizard.Click = [this] { mnuRecordWizard_Click(); };
}

void frmMainForm::ListInputDevices() { inputLists.ListInputDevices(); }
void frmMainForm::ListInputSources() { inputLists.ListInputSources(); }
void frmMainForm::cmbDevInput_Click() { inputLists.deviceClick(); }
void frmMainForm::cmbSrcInput_Click() { inputLists.sourceClick(); }

// The user moves the slider: the source follows while it moves.
void frmMainForm::sldrVolumeInp_ValueChanging(int value) {
  if (inputLists.volumeChanging(value)) sldrVolumeInp.setToolTipText("Set input volume: " + QString::number(value));
}

void frmMainForm::soundControl() {
  MsgBox("If you change either the 'Record Source' or the 'Input Volume', via the Windows Sound Control, please DOUBLE "
         "CLICK the 'Input Volume' label on the main interface to refresh the volume slider (after exiting)!\r\n\r\n"
         "The same applys to changing the 'Playback' volume via the Windows Sound Control: DOUBLE CLICK the ''Output "
         "Volume' label to refresh the volume slider (after extiting).  ",
         vbOKOnly | vbInformation, "Important info...");
  StartDesktopTool(DesktopTool::SoundSettings);
}

void frmMainForm::Button52_Click() { frmSetup->Show(vbModeless, this); }
void frmMainForm::mnu_AGC_Click() { frmAGC->Show(vbModeless, this); }
void frmMainForm::mnuRecordWizard_Click() { frmRecord_Wizard->Show(vbModeless, this); }

}  // namespace quorvel
