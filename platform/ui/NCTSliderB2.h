#pragma once
// The deck slider of the two-deck player, of the NCTSliderA2 family: it reports the user's moves
// only. ValueChanging follows every change the user makes (dragging, a click on the track, keys,
// the wheel); ValueCommitted comes when the user lets go of the thumb, or at once for a change
// made without holding it. A value set by the program raises neither, and is dropped while the
// user holds the thumb (so a position timer does not pull it from under the mouse).
#include "platform/ui/NCTSliderA2.h"

namespace platform::ui {

class NCTSliderB2 : public NCTSliderA2 {
public:
  using NCTSliderA2::NCTSliderA2;
  Event<> ValueCommitted;
  void setValue(int v);
  // True while the user holds the thumb.
  bool isHeld();

protected:
  void onCreated() override;
  bool reports() const override { return !settingByCode(); }
};

}  // namespace platform::ui
