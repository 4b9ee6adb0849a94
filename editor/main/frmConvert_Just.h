#pragma once
// The sample-type window: converts the loaded sound in place to another rate and channel count.
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmConvert_JustForm : public Form {
public:
  frmConvert_JustForm();
  Frame fraFreq{this, "fraFreq"};
  ControlArray<OptionButton> opFq{fraFreq, "opFq", 10};
  Frame fraCh{this, "fraCh"};
  ControlArray<OptionButton> opCh{fraCh, "opCh", 2};
  CommandButton cmdCancel{this, "cmdCancel"};
  CommandButton cmdOk{this, "cmdOk"};
  Label Label1{this, "Label1"};
  Label Label2{this, "Label2"};

  int lngSampleRate = 0;
  int Chan = 0;

  void Form_Load() override;
  void cmdOk_Click();

protected:
  void Design() override;
};

inline DefaultForm<frmConvert_JustForm> frmConvert_Just;

}  // namespace quorvel
