#pragma once
// The design slider of the effect windows: a horizontal slider whose ValueChanging
// event follows every change of its value, by the user (while dragging too) or by code, so that
// a value label tied to it always shows the value, also after a saved setting was loaded.
// Min, Max and Value as the standard slider (a value outside Min..Max is held at the nearer end).
#include "platform/ui/CommonControls.h"
#include "platform/ui/Event.h"

namespace platform::ui {

class NCTSliderA2 : public Slider {
public:
  using Slider::Slider;
  // The argument of the original event (the new value) is passed along; the dialogs read Value().
  Event<int> ValueChanging;
  // Unlike the standard slider, a vertical design slider has its maximum at the top.
  void setOrientation(int o);

protected:
  void onCreated() override;
  // Whether the change now under way is reported (every change here; the family's user-only
  // slider reports the user's alone).
  virtual bool reports() const { return true; }
};

}  // namespace platform::ui
