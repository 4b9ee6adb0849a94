#pragma once
// frmFilter, "Advanced filter options...": applies the ticked ones of seven filters of the editor
// control's transform object to the selection (or the whole sound) and keeps named settings for
// each filter in Effects\101 .. Effects\107 of the work folder.
//
// The main window's seven "Filte&rs" entries call ShowFilter(code) (101 Band Pass, 102 Low Pass,
// 103 High Pass, 104 Low Shelf, 105 High Shelf, 106 Notch, 107 Peak EQ).
#include "shared/effects/EffectHost.h"
#include "shared/effects/PresetStore.h"
#include "editor/filters/FilterTable.h"
#include "platform/ui/Ui.h"

#include <array>

namespace editor::filters {

using namespace platform::ui;

class frmFilterForm : public Form {
public:
  explicit frmFilterForm(EffectHost& host);

  // A filter entry of the main window: sets nEffectCode, shows the filter's frame and ticks its
  // box alone, then shows the window without a modal loop. A window already open switches to the
  // filter, and its preset list to that filter's folder.
  void ShowFilter(int code);

  // Controls, one frame per filter (stacked in one place, one visible at a time).
  Frame Frame20{this, "Frame20"};
  CheckBox chBandPass{Frame20, "chBandPass"};
  Label lblBandPassFreq{Frame20, "lblBandPassFreq"};
  TextBox txtBandPassFreq{Frame20, "txtBandPassFreq"};
  UpDown udBandPassFreq{Frame20, "udBandPassFreq"};
  Label lblBandPassSteep{Frame20, "lblBandPassSteep"};
  TextBox txtBandPassSteep{Frame20, "txtBandPassSteep"};
  UpDown udBandPassSteep{Frame20, "udBandPassSteep"};

  Frame Frame16{this, "Frame16"};
  CheckBox chLowPass{Frame16, "chLowPass"};
  Label lblLowPassFreq{Frame16, "lblLowPassFreq"};
  TextBox txtLowPassFreq{Frame16, "txtLowPassFreq"};
  UpDown udLowPassFreq{Frame16, "udLowPassFreq"};
  Label lblLowPassSteep{Frame16, "lblLowPassSteep"};
  TextBox txtLowPassSteep{Frame16, "txtLowPassSteep"};
  UpDown udLowPassSteep{Frame16, "udLowPassSteep"};

  Frame Frame19{this, "Frame19"};
  CheckBox chHighPass{Frame19, "chHighPass"};
  Label lblHighPassFreq{Frame19, "lblHighPassFreq"};
  TextBox txtHighPassFreq{Frame19, "txtHighPassFreq"};
  UpDown udHighPassFreq{Frame19, "udHighPassFreq"};
  Label lblHighPassSteep{Frame19, "lblHighPassSteep"};
  TextBox txtHighPassSteep{Frame19, "txtHighPassSteep"};
  UpDown udHighPassSteep{Frame19, "udHighPassSteep"};

  Frame Frame7{this, "Frame7"};
  CheckBox chLowShelf{Frame7, "chLowShelf"};
  Label lblLowShelfFreq{Frame7, "lblLowShelfFreq"};
  TextBox txtLowShelfFreq{Frame7, "txtLowShelfFreq"};
  UpDown udLowShelfFreq{Frame7, "udLowShelfFreq"};
  Label lblLowShelfGain{Frame7, "lblLowShelfGain"};
  TextBox txtLowShelfGain{Frame7, "txtLowShelfGain"};
  UpDown udLowShelfGain{Frame7, "udLowShelfGain"};

  Frame Frame6{this, "Frame6"};
  CheckBox chHighShelf{Frame6, "chHighShelf"};
  Label lblHighShelfFreq{Frame6, "lblHighShelfFreq"};
  TextBox txtHighShelfFreq{Frame6, "txtHighShelfFreq"};
  UpDown udHighShelfFreq{Frame6, "udHighShelfFreq"};
  Label lblHighShelfGain{Frame6, "lblHighShelfGain"};
  TextBox txtHighShelfGain{Frame6, "txtHighShelfGain"};
  UpDown udHighShelfGain{Frame6, "udHighShelfGain"};

  Frame Frame21{this, "Frame21"};
  CheckBox chNotch{Frame21, "chNotch"};
  Label lblNotchFreq{Frame21, "lblNotchFreq"};
  TextBox txtNotchFreq{Frame21, "txtNotchFreq"};
  UpDown udNotchFreq{Frame21, "udNotchFreq"};
  Label lblNotchSteep{Frame21, "lblNotchSteep"};
  TextBox txtNotchSteep{Frame21, "txtNotchSteep"};
  UpDown udNotchSteep{Frame21, "udNotchSteep"};

  Frame Frame1{this, "Frame1"};
  CheckBox chEQ{Frame1, "chEQ"};
  Label lblEQFreq{Frame1, "lblEQFreq"};
  TextBox Text2{Frame1, "Text2"};
  UpDown UpDown2{Frame1, "UpDown2"};
  Label lblEQGain{Frame1, "lblEQGain"};
  TextBox Text1{Frame1, "Text1"};
  UpDown UpDown1{Frame1, "UpDown1"};

  SMButton Command2{this, "Command2"};  // Cancel
  SMButton Command1{this, "Command1"};  // Apply
  Frame Frame2{this, "Frame2"};
  Label Label8{Frame2, "Label8"};
  TextBox txtSetting{Frame2, "txtSetting"};
  SMButton Command4{Frame2, "Command4"};  // Create Custom Setting
  FileListBox File1{Frame2, "File1"};
  SMButton Command5{Frame2, "Command5"};  // Delete Selected
  Timer Timer1{this, "Timer1"};

  void Form_Initialize() override;
  void Form_Load() override;

  // One filter's controls with its table row.
  struct FilterRow {
    const FilterSpec* spec;
    Frame* frame;
    CheckBox* box;
    Label* label1;
    TextBox* text1;
    UpDown* ud1;  // the centre frequency
    Label* label2;
    TextBox* text2;
    UpDown* ud2;  // steepness or gain
  };

protected:
  void Design() override;

private:
  void Command1_Click();
  void Command2_Click();
  void Command4_Click();
  void Command5_Click();
  void File1_Click();
  void Timer1_Timer();
  void passAndShelfChanged();

  void designRow(const FilterRow& row, int frameLeft);
  void chooseFilter(const FilterSpec& spec);
  const FilterRow* firstTicked();
  void pointListAt(int code);
  PresetStore store() const;

  EffectHost& host_;
  std::array<FilterRow, 7> rows_;
  int pendingCode_ = 0;  // the filter the menu asked for, ticked before the load steps
  int presetCode_ = 0;   // whose folder the preset list and buttons use
};

}  // namespace editor::filters
