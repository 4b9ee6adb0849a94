#pragma once
// The design time display: shows a time given in milliseconds as "hh:mm:ss.cc" (hundredths).
// Time() reads back what SetTime last gave (0 at each load).
#include "platform/ui/Controls.h"

#include <cstdint>

namespace platform::ui {

class NCTTimeDisplay2 : public Label {
public:
  using Label::Label;
  void SetTime(int64_t milliseconds);
  int64_t Time() const { return ms_; }
  static QString text(int64_t milliseconds);

protected:
  void resetState() override;
  void onCreated() override;

private:
  int64_t ms_ = 0;
};

}  // namespace platform::ui
