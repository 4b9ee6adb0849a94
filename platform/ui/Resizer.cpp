/*
 * Scales controls from the geometry that capture() recorded, not from their present one, so
 * rounding does not add up over many resizes. resize() does nothing before a capture() that saw a
 * positive client size.
 */
#include "platform/ui/Resizer.h"

#include "platform/ui/Form.h"

#include <cmath>

namespace platform::ui {

Resizer::Resizer(Form& form) : form_(form) {}

void Resizer::capture() {
  design_.clear();
  designWidth_ = form_.ScaleWidth();
  designHeight_ = form_.ScaleHeight();
  for (Control* c : form_.controls())
    if (c->existingWidget()) design_[c] = QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

void Resizer::resize() {
  if (!form_.Loaded() || designWidth_ <= 0 || designHeight_ <= 0) return;
  // A design width of 4000 now at 6000 gives sx 1.5: left 101 becomes 151.5, rounded to 152.
  const double sx = double(form_.ScaleWidth()) / designWidth_;
  const double sy = double(form_.ScaleHeight()) / designHeight_;
  auto scaled = [](int v, double s) { return int(std::lround(v * s)); };
  for (const auto& [c, r] : design_) {
    if (!c->existingWidget()) continue;
    c->Move(scaled(r.left(), sx), scaled(r.top(), sy), scaled(r.width(), sx), scaled(r.height(), sy));
  }
}

}  // namespace platform::ui
