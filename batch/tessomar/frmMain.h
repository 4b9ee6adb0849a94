#pragma once
// Tessomar's window: the list of files to transform, the target folder and format, the tags and
// cover, the equaliser panel, GO and Cancel; the sound editor engine with its own (hidden) user
// interface lives on the same window (batch/engine/EngineWindow.h).
#include "batch/engine/BatchMainForm.h"
#include "batch/engine/EqualizerBands.h"
#include "platform/ui/Ui.h"

namespace tessomar {

class frmMainForm : public batch::BatchMainForm {
public:
  frmMainForm();

  // Tessomar's own: the equaliser panel, the membership button, the tag captions, and the
  // equaliser box (hidden, always ticked) with its hidden button.
  platform::ui::Frame Frame9{this, "Frame9"};
  platform::ui::ControlArray<platform::ui::Label> LabelBand{Frame9, "LabelBand", 10};
  platform::ui::Slider Slider80Hz{Frame9, "Slider80Hz"};
  platform::ui::Slider Slider170Hz{Frame9, "Slider170Hz"};
  platform::ui::Slider Slider310Hz{Frame9, "Slider310Hz"};
  platform::ui::Slider Slider600Hz{Frame9, "Slider600Hz"};
  platform::ui::Slider Slider1000Hz{Frame9, "Slider1000Hz"};
  platform::ui::Slider Slider3000Hz{Frame9, "Slider3000Hz"};
  platform::ui::Slider Slider6000Hz{Frame9, "Slider6000Hz"};
  platform::ui::Slider Slider12000Hz{Frame9, "Slider12000Hz"};
  platform::ui::Slider Slider14000Hz{Frame9, "Slider14000Hz"};
  platform::ui::Slider Slider16000Hz{Frame9, "Slider16000Hz"};
  platform::ui::Label Label17{Frame9, "Label17"};
  platform::ui::ComboBox ComboPresets{Frame9, "ComboPresets"};
  platform::ui::Label Label1{Frame8, "Label1"};
  platform::ui::Label Label2{Frame8, "Label2"};
  platform::ui::Label Label3{Frame8, "Label3"};
  platform::ui::Label Label4{Frame8, "Label4"};
  platform::ui::CommandButton Button12{this, "Button12"};
  platform::ui::CheckBox Check19{this, "Check19"};
  platform::ui::CommandButton Button11{this, "Button11"};
  // The equaliser panel over the engine's bands.
  batch::EqualizerView eqPanel;

  platform::ui::CheckBox& equalizerBox() override { return Check19; }
  void Button5_Click() override;
  void Button12_Click();
  void mnuSupport_Click();

protected:
  void Design() override;
  void Form_Load() override;
  std::vector<platform::ui::Control*> tagLabels() override { return {&Label1, &Label2, &Label3, &Label4}; }

private:
  void openSetting(const QString& name);
};

inline platform::ui::DefaultForm<frmMainForm> frmMain;

// The program's settings key (web addresses).
inline const QString kSettingsKey = QStringLiteral("SOFTWARE\\AudioSuite\\Tessomar");

}  // namespace tessomar
