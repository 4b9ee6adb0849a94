#pragma once
// The tempo (or playback rate) and pitch settings: a slider in hundredths mirrored by a box in
// the locale's format; the member follows every change of either.
#include "batch/engine/EffectDialog.h"

namespace batch {

// The slider and box of one value: the slider in hundredths, the box in units. A typed value
// beyond the slider's range is held at the nearer end and shown so.
class SliderBoxMirror {
public:
  SliderBoxMirror(platform::ui::Slider& slider, platform::ui::TextBox& box, float& member);
  void sliderMoved();
  void boxChanged();

private:
  platform::ui::Slider& slider_;
  platform::ui::TextBox& box_;
  float& member_;
  bool typing_ = false;
};

class frmTempoRateForm : public EffectDialog {
public:
  frmTempoRateForm();

  bool m_bIsChangingTempo = false;
  float m_fChangePercentage = 0;
  int16_t m_nDecimalSeparator = 0;

  platform::ui::Label LabelMessage{this, "LabelMessage"};
  platform::ui::Label LabelPerc{this, "LabelPerc"};
  platform::ui::TextBox TextPercentage{this, "TextPercentage"};
  platform::ui::Slider Slider1{this, "Slider1"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyPress(int& KeyAscii) override;

private:
  SliderBoxMirror mirror_{Slider1, TextPercentage, m_fChangePercentage};
};

class frmPitchForm : public EffectDialog {
public:
  frmPitchForm();

  float m_fChangeValue = 0;
  int16_t m_nDecimalSeparator = 0;

  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Label Label1{this, "Label1"};
  platform::ui::TextBox TextSemitones{this, "TextSemitones"};
  platform::ui::Slider Slider1{this, "Slider1"};
  platform::ui::CommandButton CommandOK{this, "CommandOK"};
  platform::ui::CommandButton CommandCancel{this, "CommandCancel"};

protected:
  void Design() override;
  void Form_Load() override;
  void Form_KeyPress(int& KeyAscii) override;

private:
  SliderBoxMirror mirror_{Slider1, TextSemitones, m_fChangeValue};
};

inline platform::ui::DefaultForm<frmTempoRateForm> frmTempoRate;
inline platform::ui::DefaultForm<frmPitchForm> frmPitch;

}  // namespace batch
