#pragma once
// GSlider: a slider whose Value is a double. ValueChanged follows every change of the value, by
// the user or by the program (only when it differs). The user moves it in whole steps; a value
// set by the program keeps its fraction (the thumb shows the nearest step). Vertical sliders have
// their minimum at the top.
#include "platform/ui/CommonControls.h"
#include "platform/ui/Event.h"

namespace platform::ui {

class GSlider : public Control {
public:
  using Control::Control;
  double Value();
  void setValue(double v);  // held inside Min..Max
  double Min();
  void setMin(double v);
  double Max();
  void setMax(double v);
  int Orientation();
  void setOrientation(int o);  // ccOrientationHorizontal / ccOrientationVertical

  Event<> ValueChanged;

protected:
  QWidget* createWidget(QWidget* parent) override;
  void resetState() override;
  void onCreated() override;

private:
  void showValue();
  double value_ = 0, min_ = 0, max_ = 10;
  bool showing_ = false;
};

}  // namespace platform::ui
