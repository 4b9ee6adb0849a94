#pragma once
// The two fade windows: one standard slider (0..50) for the level in percent at which the fade
// starts (fade in) or ends (fade out). Unlike the other effect windows they stop playback and
// recording first, select nothing themselves (the editor fades what is selected), and their
// slider has no value label.
#include "shared/effects/EffectDialogForm.h"

namespace editor {

struct FadeDialogDesign {
  QString caption;
  int clientHeight = 3630;
  QString prompt;
  int promptLeft = 120;
  int sliderWidth = 4455;
  QString presetFolder;
  int command3Top = 4080;
  bool presetTabReversed = false;
};

class FadeEffectForm : public EffectDialogForm {
public:
  FadeEffectForm(const QString& name, FadeDialogDesign design);

  platform::ui::Label Label2{this, "Label2"};
  platform::ui::Slider Slider1{this, "Slider1"};

  void Form_Load() override;
  void Command1_Click() override;
  void Command3_Click() override;

protected:
  // The fade with the slider's value v.
  virtual void fade(int32_t v) = 0;
  void Design() override;

  QString presetFolder() override;
  std::vector<int32_t> presetValues() override;
  int presetValueCount() override { return 1; }
  void takePresetValue(int k, int32_t value) override;
  std::vector<platform::ui::Control*> leadingTabOrder() override;

private:
  FadeDialogDesign design_;
};

}  // namespace editor
