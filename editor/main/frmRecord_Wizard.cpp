/*
 * Walks the user through a test recording by passing each step on to the main window. The input
 * slider is copied from the main window on loading, and later changes go back to it together with
 * the balance. Starting a test replaces the editor's document after a warning. The window normally
 * floats on top and gives that up while a message box is open and when it is hidden.
 */
#include "editor/main/frmRecord_Wizard.h"

#include "editor/main/frmMain.h"

namespace quorvel {

frmRecord_WizardForm::frmRecord_WizardForm() : Form("frmRecord_Wizard") {
  Button1.Click = [this] { Button1_Click(); };
  Button2.Click = [this] { Button2_Click(); };
  Button3.Click = [this] { Button3_Click(); };
  // Buttons 4 and 6 run the same main-window command, as stopping a recording and stopping
  // playback are one action there.
  Button4.Click = [] { frmMain->Image3_Click(); };
  Button5.Click = [] { frmMain->Image5_Click(); };
  Button6.Click = [] { frmMain->Image3_Click(); };
  sldrVolumeInp.Change = [this] { sldrVolumeInp_ValueCommitted(); };
}

void frmRecord_WizardForm::Design() {
  setCaption("Pre-Record Wizard");
  setBorderStyle(vbFixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(vbStartUpOwner);
  setClientSize(4560, 3120);
  Button1.Move(120, 120, 4320, 420);
  Button1.setCaption("Set Record Source and Volume");
  Label1.Move(120, 660, 1200, 255);
  Label1.setCaption("Input Volume:");
  sldrVolumeInp.Move(1320, 600, 3120, 375);
  sldrVolumeInp.setMin(0);
  sldrVolumeInp.setMax(65535);
  sldrVolumeInp.setTickStyle(sldNoTicks);
  sldrVolumeInp.setToolTipText("Recording Volume");
  Button2.Move(120, 1080, 2100, 540);
  Button2.setCaption("Test Recording within the Editor");
  Button4.Move(2340, 1080, 2100, 540);
  Button4.setCaption("Stop the Test Recording");
  Button5.Move(120, 1740, 2100, 540);
  Button5.setCaption("Play the Test Recording");
  Button6.Move(2340, 1740, 2100, 540);
  Button6.setCaption("Stop Playing  the Test Recording");
  Button3.Move(120, 2460, 4320, 420);
  Button3.setCaption("Save settings and hide Me...");

  // The client area ends at 3120, so everything placed from 3360 down is out of sight.
  Frame1.Move(120, 3360, 4320, 1800);
  Frame1.setCaption("Advanced Options: ");
  const char* options[] = {"None", "ACCU Enabled", "Notch Filter Enabled", "Low Pass Filter Enabled",
                           "High Pass Filter Enabled"};
  for (int i = 0; i < 5; ++i) {
    // Tops run from 240 to 1440 in steps of 300; the last option ends at 1695, inside the frame's
    // height of 1800.
    Option1[i].Move(120, 240 + 300 * i, 3960, 255);
    Option1[i].setCaption(options[i]);
  }
  Option1[0].setValue(true);
  Label2.Move(120, 5280, 240, 255);
  Label2.setCaption("L");
  sldrVolBalanceInp.Move(360, 5220, 3840, 375);
  sldrVolBalanceInp.setMin(0);
  sldrVolBalanceInp.setMax(100);
  sldrVolBalanceInp.setValue(50);
  Label3.Move(4200, 5280, 240, 255);
  Label3.setCaption("R");
}

void frmRecord_WizardForm::Form_Load() {
  // Setting the slider can raise its Change event. The flag makes the handler return, so that
  // copying the main window's value here does not write it back, set the balance and start Timer3.
  loading_ = true;
  sldrVolumeInp.setValue(frmMain->sldrVolumeInp.Value());
  loading_ = false;
}

void frmRecord_WizardForm::Form_Activate() { KeepOnTop(*this, true); }

void frmRecord_WizardForm::Button1_Click() { frmMain->soundControl(); }

void frmRecord_WizardForm::Button2_Click() {
  // A window kept on top could cover the message box, so the state is dropped for the question and
  // restored below whichever answer is given.
  KeepOnTop(*this, false);
  const int answer = MsgBox(
      "This action will clear the editor wave form and all work will be lost if you have a file loaded!\r\n\r\n"
      "Proceed?  ",
      vbYesNo | vbExclamation, "Conformation!");
  if (answer == vbYes) {
    frmMainForm& main = *frmMain;
    // The empty stereo document must exist before Image54_Click starts recording into it. The
    // caption, file name and change count are reset in between, so nothing of the previous file
    // still shows.
    main.editor().New(44100, 2);
    // The cast makes the call use Form's own setCaption.
    static_cast<Form&>(main).setCaption(kWizardCaption);
    main.txtFile_Name.setText(QString());
    main.intChanges = 0;
    main.Image54_Click();
  }
  KeepOnTop(*this, true);
}

void frmRecord_WizardForm::Button3_Click() {
  // Hidden and not unloaded, so the controls keep their values for the next showing.
  Hide();
  KeepOnTop(*this, false);
  frmMain->mnuNew_Click();
}

void frmRecord_WizardForm::sldrVolumeInp_ValueCommitted() {
  if (loading_) return;
  frmMainForm& main = *frmMain;
  // The hidden balance slider runs from 0 to 100, so its value fits in int16_t; nothing here moves
  // it from the 50 set in Design.
  main.editor().MixerDevice().Lines().setBalance(int16_t(sldrVolBalanceInp.Value()));
  main.sldrVolumeInp.setValue(sldrVolumeInp.Value());
  main.Timer3.setEnabled(true);
}

}  // namespace quorvel
