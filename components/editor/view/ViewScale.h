#pragma once
// One ruler of the view (HorizontalScale or VerticalScale): shown or not, and its units.
//   horizontal: 1 samples, 2 milliseconds, 3 (and anything else) time as m:ss
//   vertical:   1 samples (16-bit values), 2 (and anything else) normal value -1..1, 3 dB
// The type reads back as set, also a value the ruler does not know.
#include <functional>

class ViewScale {
public:
  enum Type : int { Samples = 1, Milliseconds = 2, NormalValue = 2, Default = 3, Decibels = 3 };

  bool Enabled() const { return enabled_; }
  void setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (changed) changed();
  }
  int ScaleType() const { return type_; }
  void setScaleType(int type) {
    if (type == type_) return;
    type_ = type;
    if (changed) changed();
  }

  // Called after every change (the view shows it at once).
  std::function<void()> changed;

private:
  bool enabled_ = true;
  int type_ = 3;
};
