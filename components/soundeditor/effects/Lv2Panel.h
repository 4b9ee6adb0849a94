#pragma once
// The editor of a hosted plug-in, made from its control ports: one row per control with its name
// and range; a toggle is a check box, an enumeration a list, anything else a number box. Changing
// a row sets the plug-in's value at once; refresh() shows the values again (after a program).
#include "components/soundeditor/effects/Lv2Effect.h"

#include <QFrame>

namespace soundeditor {

class Lv2Panel : public QFrame {
public:
  Lv2Panel(Lv2Effect& effect, QWidget* parent);
  void refresh();

private:
  Lv2Effect& effect_;
  std::vector<QWidget*> editors_;
};

}  // namespace soundeditor
