#pragma once
// frmSpeed, "Click remover...": sweeps a selection of 10000 samples through the document from
// its start to its end, one step of the slider's value at a time, and "Delete Selected Click"
// cuts out whatever the moving selection holds when the user sees the click inside it.
//
// The tools window's click-removal command shows it: frmSpeed.Show().
#include "shared/effects/EffectHost.h"
#include "platform/ui/Ui.h"

#include <cstdint>

namespace editor::filters {

using namespace platform::ui;

class frmSpeedForm : public Form {
public:
  explicit frmSpeedForm(EffectHost& host);

  static constexpr int64_t kSweptSamples = 10000;

  Label lblSlower{this, "lblSlower"};
  Slider Slider1{this, "Slider1"};
  Label lblFaster{this, "lblFaster"};
  TextBox Text1{this, "Text1"};
  SMButton Command1{this, "Command1"};  // Start
  SMButton Command3{this, "Command3"};  // Delete Selected Click
  SMButton Command2{this, "Command2"};  // Stop
  Label lblNote{this, "lblNote"};

  int my_step = 500;
  bool sweeping() const { return sweeping_; }

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

protected:
  void Design() override;

private:
  void Slider1_Change();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void readStep();
  void selectAt(AudioEditor2& editor, int64_t position);
  void endSweep(AudioEditor2& editor);

  EffectHost& host_;
  int64_t position_ = 0;  // the sweep position, samples
  bool sweeping_ = false;
  bool stopRequested_ = false;
};

}  // namespace editor::filters
