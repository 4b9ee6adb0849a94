#pragma once
// Effect windows with a column of design sliders: row k has its caption (Label<k+1>), its value
// label (Text<k>) that follows the slider, and the slider (Slider<k>). At every load each slider
// takes its Min, Max and default, then (editor style) the first saved setting of the folder, if
// any, is loaded. Apply selects the whole sound when nothing is selected, runs the effect, closes
// the window and leaves the editor with no selection; in the deck style a playing deck is stopped
// before and played again after the effect, and errors of any step are passed over. Command3
// (editor style) does the same but keeps the window and the selection.
#include "shared/effects/EffectDialogForm.h"
#include "platform/ui/NCTSliderA2.h"

#include <memory>

namespace editor {

using platform::ui::NCTSliderA2;

struct SliderRow {
  QString caption;
  int captionLeft = 120;
  int captionWidth = 1215;
  int32_t min = 0;
  int32_t max = 0;
  int32_t defaultValue = 0;
};

struct SliderDialogDesign {
  QString caption;
  int clientWidth = 4680;
  int clientHeight = 5670;
  QString presetFolder;  // below the work folder's Effects
  std::vector<SliderRow> rows;
  int valueLeft = 1440;
  int sliderLeft = 1800;
  int sliderWidth = 2655;
  int buttonTop = 2880;
  int cancelLeft = 120;
  int frameTop = 3480;
  int command3Left = 1680;
  int command3Top = 8040;
  bool presetTabReversed = false;
};

class SliderEffectForm : public EffectDialogForm {
public:
  SliderEffectForm(const QString& name, const QString& frameName, SliderDialogDesign design,
                   EffectDialogStyle style = EffectDialogStyle::Editor);

  platform::ui::Label Label1{this, "Label1"};  // "Sliders are set to default values."

  int SliderCount() const { return int(sliders_.size()); }
  // Row k, 1-based: Slider<k>, Text<k>, and the caption label of the row.
  NCTSliderA2& Slider(int k) { return *sliders_.at(k - 1); }
  platform::ui::Label& Text(int k) { return *values_.at(k - 1); }
  platform::ui::Label& RowCaption(int k) { return *captions_.at(k - 1); }
  const SliderDialogDesign& design() const { return design_; }

  void Form_Load() override;
  void Command1_Click() override;
  void Command3_Click() override;
  void Slider_ValueChanging(int k);

protected:
  // The effect with the sliders' values in row order.
  virtual void applyEffect(const std::vector<int32_t>& v) = 0;
  void Design() override;
  // Sets Min, Max, Value and the value label of row k.
  void setUpSlider(int k, int32_t min, int32_t max, int32_t value);

  QString presetFolder() override;
  std::vector<int32_t> presetValues() override;
  int presetValueCount() override { return SliderCount(); }
  void takePresetValue(int k, int32_t value) override;
  std::vector<platform::ui::Control*> leadingTabOrder() override;

  SliderDialogDesign design_;

private:
  std::vector<std::unique_ptr<platform::ui::Label>> captions_;
  std::vector<std::unique_ptr<platform::ui::Label>> values_;
  std::vector<std::unique_ptr<NCTSliderA2>> sliders_;
};

}  // namespace editor
