/*
 * Adds a change event to the standard slider, wired when the Qt slider is created and filtered by
 * the virtual reports().
 */
#include "platform/ui/NCTSliderA2.h"

#include <QSlider>

namespace platform::ui {

void NCTSliderA2::setOrientation(int o) {
  Slider::setOrientation(o);
  if (auto* s = static_cast<QSlider*>(existingWidget())) {
    // Must follow the base call, so that any inversion made there is undone.
    s->setInvertedAppearance(false);
    s->setInvertedControls(false);
  }
}

void NCTSliderA2::onCreated() {
  Slider::onCreated();
  auto* s = static_cast<QSlider*>(existingWidget());
  s->setTickPosition(QSlider::NoTicks);
  QObject::connect(s, &QSlider::valueChanged, context(), [this](int value) {
    if (reports()) ValueChanging(value);
  });
}

}  // namespace platform::ui
