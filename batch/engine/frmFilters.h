#pragma once
// The filter settings, shown by the filter command for every ticked filter of every file, and the
// normalise-to-target settings. Both only ever hide, so they keep the user's entries (the filter
// window too) for the rest of the program run; the commands read their boxes.
#include "batch/engine/EffectDialog.h"

namespace batch {

class frmFiltersForm : public EffectDialog {
public:
  frmFiltersForm();

  int32_t m_nFilterType = 0;  // 0 low pass, 1 high pass, 2 band pass, 3 stop band
  int32_t m_nFilterName = 0;  // the window, 0..6

  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::OptionButton OptionBessel{Frame1, "OptionBessel"};
  platform::ui::OptionButton OptionButterworth{Frame1, "OptionButterworth"};
  platform::ui::OptionButton OptionHamming{Frame1, "OptionHamming"};
  platform::ui::OptionButton OptionHanning{Frame1, "OptionHanning"};
  platform::ui::OptionButton OptionBlackman{Frame1, "OptionBlackman"};
  platform::ui::OptionButton OptionRectangular{Frame1, "OptionRectangular"};
  platform::ui::OptionButton OptionKaiser{Frame1, "OptionKaiser"};
  platform::ui::Frame Frame2{this, "Frame2"};
  platform::ui::Label Label1{Frame2, "Label1"};
  platform::ui::TextBox TextFrequency1{Frame2, "TextFrequency1"};
  platform::ui::Label Label2{Frame2, "Label2"};
  platform::ui::TextBox TextFrequency2{Frame2, "TextFrequency2"};
  platform::ui::Frame Frame3{this, "Frame3"};
  platform::ui::Label Label3{Frame3, "Label3"};
  platform::ui::TextBox TextGain{Frame3, "TextGain"};
  platform::ui::Label Label4{Frame3, "Label4"};
  platform::ui::TextBox TextCutoffWidth{Frame3, "TextCutoffWidth"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

  std::array<platform::ui::OptionButton*, 7> windows();
  void CommandOK_Click();

protected:
  void Design() override;
  void Form_Load() override { OptionBessel.setValue(true); }
  void Form_Activate() override;
  void Form_KeyPress(int& KeyAscii) override;
};

class frmNormalizeForm : public EffectDialog {
public:
  frmNormalizeForm();

  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox TextNormalizeTarget{this, "TextNormalizeTarget"};
  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label3{this, "Label3"};
  platform::ui::Label Label4{this, "Label4"};
  platform::ui::TextBox TextNormalizeBelow{this, "TextNormalizeBelow"};
  platform::ui::Label Label5{this, "Label5"};
  platform::ui::Label Label6{this, "Label6"};
  platform::ui::TextBox TextNormalizeAbove{this, "TextNormalizeAbove"};
  platform::ui::Label Label7{this, "Label7"};
  platform::ui::CheckBox CheckRemoveDC{this, "CheckRemoveDC"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

protected:
  void Design() override;
};

inline platform::ui::DefaultForm<frmFiltersForm> frmFilters;
inline platform::ui::DefaultForm<frmNormalizeForm> frmNormalize;

// The caption of the filter dialog for a filter type.
QString filterCaption(int type);

}  // namespace batch
