#pragma once
// The pre-record wizard: opens the desktop's sound settings, sets the input volume (with the
// hidden balance slider's centre), clears the editor for a test recording into a 44100 Hz stereo
// document, plays it back, and ends with the main window's Close/New. It records nothing itself:
// every step is a main-window command.
#include "platform/ui/NCTSliderA2.h"
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

// The caption the main window takes for the wizard's test recording.
inline const QString kWizardCaption = QStringLiteral("Quorvel PRO v12.7");

class frmRecord_WizardForm : public Form {
public:
  frmRecord_WizardForm();
  CommandButton Button1{this, "Button1"};  // Set Record Source and Volume
  Label Label1{this, "Label1"};
  NCTSliderA2 sldrVolumeInp{this, "sldrVolumeInp"};
  CommandButton Button2{this, "Button2"};  // Test Recording within the Editor
  CommandButton Button4{this, "Button4"};  // Stop the Test Recording
  CommandButton Button5{this, "Button5"};  // Play the Test Recording
  CommandButton Button6{this, "Button6"};  // Stop Playing the Test Recording
  CommandButton Button3{this, "Button3"};  // Save settings and hide Me...
  // Below the visible area: nothing reads the options; the balance stays at its centre.
  Frame Frame1{this, "Frame1"};
  ControlArray<OptionButton> Option1{Frame1, "Option1", 5};
  Label Label2{this, "Label2"};
  Slider sldrVolBalanceInp{this, "sldrVolBalanceInp"};
  Label Label3{this, "Label3"};

  void Form_Load() override;
  void Form_Activate() override;
  void Button1_Click();
  void Button2_Click();
  void Button3_Click();
  void sldrVolumeInp_ValueCommitted();

protected:
  void Design() override;

private:
  bool loading_ = false;
};

inline DefaultForm<frmRecord_WizardForm> frmRecord_Wizard;

}  // namespace quorvel
