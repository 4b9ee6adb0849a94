/*
 * Lets the user choose a balance from -100 to 100 and leaves it in m_nBalancePercentage, with
 * m_nUserResponse 1 for OK and 2 for Cancel. The slider stores its value on each change, before
 * either button, so the caller must read the response to know whether it was accepted. Set
 * m_bUseInternal before showing, and engine and m_idDsp for the external DSP.
 */
#include "batch/engine/frmBalance.h"

#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/effects/Effects.h"

using namespace platform::ui;

namespace batch {

frmBalanceForm::frmBalanceForm() : Form("frmBalance") {
  // The value the user settles on is the balance (a slider's commit stands for its click).
  SliderBalance.Change = [this] {
    SliderBalance.setToolTipText(QString::number(SliderBalance.Value()));
    m_nBalancePercentage = int16_t(SliderBalance.Value());
  };
  CommandAboutBox.Click = [this] {
    // Without an engine the button does nothing.
    if (engine) engine->Effects().CustomDspSendCommand(m_idDsp, hWnd(), "AboutBox");
  };
  CommandOK.Click = [this] {
    m_nUserResponse = 1;
    Unload();
  };
  CommandCancel.Click = [this] {
    // Cancel does not put the earlier percentage back.
    m_nUserResponse = 2;
    Unload();
  };
}

void frmBalanceForm::Design() {
  setCaption("Balance DSP settings");
  setBorderStyle(vbFixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(vbStartUpScreen);
  setClientSize(5205, 2775);
  Label1.Move(120, 120, 4965, 255);
  Label1.setAlignment(vbCenter);
  Label1.setCaption("This sample demonstrates how to apply a Balance custom DSP");
  Label2.Move(240, 600, 735, 255);
  Label2.setCaption("Left");
  Label3.Move(4320, 600, 735, 255);
  Label3.setAlignment(vbRightJustify);
  Label3.setCaption("Right");
  SliderBalance.Move(120, 840, 4965, 495);
  SliderBalance.setMin(-100);
  SliderBalance.setMax(100);
  SliderBalance.setTickFrequency(10);
  SliderBalance.setSmallChange(1);
  SliderBalance.setLargeChange(5);
  SliderBalance.setValue(0);
  CommandAboutBox.Move(120, 2160, 2175, 375);
  CommandAboutBox.setCaption("Display DSP's About box");
  CommandOK.Move(3840, 2160, 1215, 375);
  CommandOK.setCaption("OK");
  CommandCancel.Move(2520, 2160, 1215, 375);
  CommandCancel.setCaption("Cancel");
  // Makes the Escape key act as this button.
  CommandCancel.setCancel(true);
}

void frmBalanceForm::Form_Load() {
  // The about box belongs to the external DSP, so the internal one has no use for the button.
  if (m_bUseInternal) CommandAboutBox.setVisible(false);
}

}  // namespace batch
