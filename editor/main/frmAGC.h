#pragma once
// The automatic gain control window: on/off and the low level, high level and attack time that
// Record hands the editor's recorder. Loaded from the registry at its load step, written on OK;
// Record reads the window's current state (loading it hidden when it never was).
#include "platform/ui/NCTSliderA2.h"
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmAGCForm : public Form {
public:
  static constexpr int kHelpHidden = 2706, kHelpShown = 5805;

  frmAGCForm();
  Frame Frame2{this, "Frame2"};
  OptionButton Option1{Frame2, "Option1"};  // No
  OptionButton Option2{Frame2, "Option2"};  // Yes
  Label Label3{this, "Label3"};
  NCTSliderA2 NCTSliderB21{this, "NCTSliderB21"};  // low level
  TextBox Text1{this, "Text1"};
  Label Label2{this, "Label2"};
  NCTSliderA2 NCTSliderB22{this, "NCTSliderB22"};  // high level
  TextBox Text2{this, "Text2"};
  Label Label4{this, "Label4"};
  NCTSliderA2 NCTSliderB23{this, "NCTSliderB23"};  // attack time
  TextBox Text3{this, "Text3"};
  CommandButton Button2{this, "Button2"};  // Help
  CommandButton Button3{this, "Button3"};  // Set Values to Default
  CommandButton Button1{this, "Button1"};  // OK
  Label Label1{this, "Label1"};
  Label Label5{this, "Label5"};
  Label Label6{this, "Label6"};
  Label Label7{this, "Label7"};
  Label Label8{this, "Label8"};

  void Form_Load() override;
  void Form_Activate() override;
  void Button1_Click();
  void Button2_Click();
  void Button3_Click();

protected:
  void Design() override;
};

inline DefaultForm<frmAGCForm> frmAGC;

}  // namespace quorvel
