/*
 * Limits the slider's reports to the user's moves and adds a commit event.
 */
#include "platform/ui/NCTSliderB2.h"

#include "platform/ui/Internal.h"

#include <QSlider>

namespace platform::ui {

void NCTSliderB2::setValue(int v) {
  if (isHeld()) return;
  Slider::setValue(v);
}

bool NCTSliderB2::isHeld() {
  auto* s = static_cast<QSlider*>(existingWidget());
  return s && s->isSliderDown();
}

void NCTSliderB2::onCreated() {
  NCTSliderA2::onCreated();
  auto* s = static_cast<QSlider*>(existingWidget());
  QObject::connect(s, &QSlider::valueChanged, context(), [this, s](int) {
    // During a drag the thumb is down and sliderReleased commits instead; without this test each
    // step of the drag would commit.
    if (!settingByCode() && !s->isSliderDown()) {
      Dispatch d;
      ValueCommitted();
    }
  });
  QObject::connect(s, &QSlider::sliderReleased, context(), [this] {
    Dispatch d;
    ValueCommitted();
  });
}

}  // namespace platform::ui
