#pragma once
// The presets window: the names found in "Presets.txt"; a click applies that preset.
#include "generator/engine/PresetsFile.h"
#include "platform/ui/Ui.h"

namespace morquel {

class Form1;

class frmPresets : public platform::ui::Form {
public:
  explicit frmPresets(Form1* generator);

  platform::ui::Label lblCount{this, "lblCount"};
  platform::ui::ListBox List1{this, "List1"};

  bool PresetsOpen = false;
  bool PresetsFailed = false;
  const PresetsList& kept() const { return kept_; }

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void List1_Click();

protected:
  void Design() override;

private:
  void failReading();
  Form1* generator_;
  PresetsList kept_;
};

}  // namespace morquel
