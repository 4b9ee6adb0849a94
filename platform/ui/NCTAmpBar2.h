#pragma once
// The design level bar: Value 0-100 fills it from the left; Threshold (0-100) is marked, and the
// part of the bar past it is drawn red.
#include "platform/ui/Control.h"

namespace platform::ui {

class NCTAmpBar2 : public Control {
public:
  using Control::Control;
  int Value() const { return value_; }
  void setValue(int v);
  int Threshold() const { return threshold_; }
  void setThreshold(int v);

protected:
  QWidget* createWidget(QWidget* parent) override;
  void resetState() override;

private:
  friend class AmpBarWidget;
  int value_ = 0, threshold_ = 80;
};

}  // namespace platform::ui
