#pragma once
// The resizer control: scales the positions and sizes of a form's controls with the form's
// client area, keeping their proportions from the design size. Fonts keep their size.
// The form calls capture() at the end of Form_Load (the geometry Design gave) and resize() from
// its Form_Resize.
#include <QRect>
#include <map>

namespace platform::ui {

class Control;
class Form;

class Resizer {
public:
  explicit Resizer(Form& form);
  void capture();
  void resize();

private:
  Form& form_;
  int designWidth_ = 0, designHeight_ = 0;
  std::map<Control*, QRect> design_;
};

}  // namespace platform::ui
