#pragma once
// The analyser settings dialog of the batch engine: reads the engine's settings block when it
// loads, shows its fields, and on OK writes its whole copy back (fields it does not show keep
// their load-time values) and analyses again when the resolution changed since the load.
#include "components/soundeditor/ActiveSoundEditor.h"
#include "components/soundeditor/analyzer/AnalyzerSettings.h"
#include "platform/ui/Ui.h"

namespace batch {

class frmWaveformOptionsForm : public platform::ui::Form {
public:
  frmWaveformOptionsForm();

  // The engine of the main window (set before the first touch).
  ActiveSoundEditor* engine = nullptr;
  int32_t m_nUserResponse = 0;

  platform::ui::Frame Frame1{this, "Frame1"};
  platform::ui::ControlArray<platform::ui::Label> ColorNames{Frame1, "ColorNames", 9};
  platform::ui::Label LabelWaveformLine{Frame1, "LabelWaveformLine"};
  platform::ui::Label LabelWaveformBackground{Frame1, "LabelWaveformBackground"};
  platform::ui::Label LabelPositionLine{Frame1, "LabelPositionLine"};
  platform::ui::Label LabelPlaybackLine{Frame1, "LabelPlaybackLine"};
  platform::ui::Label LabelRulersBackground{Frame1, "LabelRulersBackground"};
  platform::ui::Label LabelRulersLines{Frame1, "LabelRulersLines"};
  platform::ui::Label LabelRulersText{Frame1, "LabelRulersText"};
  platform::ui::Label LabelScrollbarsBackground{Frame1, "LabelScrollbarsBackground"};
  platform::ui::Label LabelScrollbarsThumb{Frame1, "LabelScrollbarsThumb"};
  platform::ui::Frame Frame2{this, "Frame2"};
  platform::ui::CheckBox CheckAppearance3d{Frame2, "CheckAppearance3d"};
  platform::ui::Label Label1{Frame2, "Label1"};
  platform::ui::TextBox TextZoom{Frame2, "TextZoom"};
  platform::ui::Label Label2{Frame2, "Label2"};
  platform::ui::ComboBox ComboResolution{Frame2, "ComboResolution"};
  platform::ui::Label Label3{Frame2, "Label3"};
  platform::ui::ComboBox ComboStereoMode{Frame2, "ComboStereoMode"};
  platform::ui::Label Label4{Frame2, "Label4"};
  platform::ui::ComboBox ComboPositionLineType{Frame2, "ComboPositionLineType"};
  platform::ui::Label Label5{Frame2, "Label5"};
  platform::ui::ComboBox ComboPlaybackLineType{Frame2, "ComboPlaybackLineType"};
  platform::ui::Frame Frame3{this, "Frame3"};
  platform::ui::CheckBox CheckRulerLeft{Frame3, "CheckRulerLeft"};
  platform::ui::CheckBox CheckRulerRight{Frame3, "CheckRulerRight"};
  platform::ui::CheckBox CheckRulerTop{Frame3, "CheckRulerTop"};
  platform::ui::CheckBox CheckRulerBottom{Frame3, "CheckRulerBottom"};
  platform::ui::CheckBox CheckScrollbarTop{Frame3, "CheckScrollbarTop"};
  platform::ui::CheckBox CheckScrollbarBottom{Frame3, "CheckScrollbarBottom"};
  platform::ui::CheckBox CheckPlaybackLine{Frame3, "CheckPlaybackLine"};
  platform::ui::CheckBox CheckUseHalfColor{Frame3, "CheckUseHalfColor"};
  platform::ui::CommonDialog dlgColorDialog{this, "dlgColorDialog"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

  void CommandOK_Click();
  void CommandCancel_Click();
  // The dialog's own copy of the block, as read at its load.
  const soundeditor::SettingsBlock& block() const { return block_; }

protected:
  void Design() override;
  void Form_Load() override;

private:
  struct Square {
    platform::ui::Label* label;
    int offset;
    const char* title;
  };
  std::vector<Square> squares();
  void pickColour(const Square& s);

  soundeditor::SettingsBlock block_{};
  int loadResolution_ = 100;
};

inline platform::ui::DefaultForm<frmWaveformOptionsForm> frmWaveformOptions;

}  // namespace batch
