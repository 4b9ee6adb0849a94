#pragma once
// frmWme, "Equalizer effects": a twelve-band graphic equaliser applied through the editor
// control's Transform.Equalizer to the selection (or the whole sound); named settings in
// Effects\EQ of the work folder. No cancel button: the close box closes it, Apply applies and
// closes.
//
// The main window's "Equalizer" entry shows it: frmWme.Show().
#include "shared/effects/EffectHost.h"
#include "shared/effects/PresetStore.h"
#include "editor/filters/EqBands.h"
#include "platform/ui/Ui.h"

#include <vector>

namespace editor::filters {

using namespace platform::ui;

class frmWmeForm : public Form {
public:
  explicit frmWmeForm(EffectHost& host);

  Frame Frame8{this, "Frame8"};
  ControlArray<Slider> sldEQ{Frame8, "sldEQ", kEqBands};
  Label lblScaleTop{Frame8, "lblScaleTop"};
  Label lblScaleMid{Frame8, "lblScaleMid"};
  Label lblScaleBottom{Frame8, "lblScaleBottom"};
  ControlArray<Label> lblBand{Frame8, "lblBand", kEqBands};
  Frame Frame1{this, "Frame1"};
  Label Label7{Frame1, "Label7"};
  TextBox txtSetting{Frame1, "txtSetting"};
  SMButton Command4{Frame1, "Command4"};  // Create Custom Setting
  FileListBox File1{Frame1, "File1"};
  SMButton Command5{Frame1, "Command5"};  // Delete Selected
  SMButton Command1{this, "Command1"};    // Apply
  Timer Timer2{this, "Timer2"};

  // Gains (dB) and frequencies (Hz) of the twelve bands as the sliders stand.
  std::vector<float> sngEqGains = std::vector<float>(kEqBands, 0.0f);
  std::vector<float> sngEqFreqs = std::vector<float>(kEqBands, 0.0f);

  void Form_Initialize() override;
  void Form_Load() override;

protected:
  void Design() override;

private:
  void sldEQ_Change(int Index);
  void Command1_Click();
  void Command4_Click();
  void Command5_Click();
  void File1_Click();
  void Timer2_Timer();
  PresetStore store() const;

  EffectHost& host_;
};

}  // namespace editor::filters
