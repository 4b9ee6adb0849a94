#pragma once
// The VOX rate window: raw VOX files carry no rate, so the user picks 6000 or 8000 Hz before the
// file opens. It is hidden after use, not unloaded, so the last rate stays chosen for the run.
#include "platform/ui/Ui.h"

namespace quorvel {

using namespace platform::ui;

class frmVOXForm : public Form {
public:
  frmVOXForm();
  // Shown for one file; the window keeps its own copy of the path (a later open cannot
  // change which file "Set Value" opens).
  void showFor(const QString& path);
  const QString& path() const { return path_; }

  Frame Frame1{this, "Frame1"};
  OptionButton Option1{Frame1, "Option1"};
  OptionButton Option2{Frame1, "Option2"};
  CommandButton Command1{Frame1, "Command1"};
  Label Label1{this, "Label1"};

  void Command1_Click();

protected:
  void Design() override;

private:
  QString path_;
};

inline DefaultForm<frmVOXForm> frmVOX;

}  // namespace quorvel
