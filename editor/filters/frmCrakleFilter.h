#pragma once
// frmCrakleFilter, the crackle and hiss filter for vinyl recordings: a low pass with the chosen
// centre frequency and steepness, then amplification to 180 % and normalisation to 100 %, on the
// selection (or the whole sound). Named settings in Effects\Hiss of the work folder.
//
// The tools window's "Minimize crackle and hiss" shows it: frmCrakleFilter.Show().
#include "shared/effects/EffectHost.h"
#include "shared/effects/PresetStore.h"
#include "platform/ui/Ui.h"

namespace editor::filters {

using namespace platform::ui;

class frmCrakleFilterForm : public Form {
public:
  explicit frmCrakleFilterForm(EffectHost& host);

  Frame Frame16{this, "Frame16"};
  Label Label16{Frame16, "Label16"};
  TextBox txtLowPassFreq{Frame16, "txtLowPassFreq"};
  UpDown udLowPassFreq{Frame16, "udLowPassFreq"};
  Label Label27{Frame16, "Label27"};
  TextBox txtLowPassSteep{Frame16, "txtLowPassSteep"};
  UpDown udLowPassSteep{Frame16, "udLowPassSteep"};
  SMButton Command2{this, "Command2"};  // Cancel
  SMButton Command1{this, "Command1"};  // Apply
  Frame Frame1{this, "Frame1"};
  Label Label7{Frame1, "Label7"};
  TextBox txtSetting{Frame1, "txtSetting"};
  SMButton Command4{Frame1, "Command4"};  // Create Custom Setting
  FileListBox File1{Frame1, "File1"};
  SMButton Command5{Frame1, "Command5"};  // Delete Selected
  Timer Timer1{this, "Timer1"};

  void Form_Initialize() override;
  void Form_Load() override;

protected:
  void Design() override;

private:
  void Command1_Click();
  void Command2_Click();
  void Command4_Click();
  void Command5_Click();
  void File1_Click();
  void Timer1_Timer();
  void valuesChanged();
  PresetStore store() const;

  EffectHost& host_;
};

}  // namespace editor::filters
