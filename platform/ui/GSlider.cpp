/*
 * Keeps a slider's value and limits as doubles and mirrors them onto a QSlider, which knows only
 * whole numbers. The setters store the double first and then push it to the widget through
 * showValue; a move by the user comes back through the valueChanged handler, which stores the
 * whole step. Both paths share value_, and showing_ tells them apart.
 */
#include "platform/ui/GSlider.h"

#include "platform/ui/Internal.h"

#include <QSlider>
#include <algorithm>
#include <cmath>

namespace platform::ui {

QWidget* GSlider::createWidget(QWidget* parent) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setSingleStep(1);
  s->setPageStep(1);
  return s;
}

void GSlider::resetState() {
  value_ = 0;
  min_ = 0;
  max_ = 10;
}

void GSlider::onCreated() {
  auto* s = w<QSlider>();
  showValue();
  QObject::connect(s, &QSlider::valueChanged, context(), [this](int v) {
    if (showing_ || double(v) == value_) return;
    value_ = v;
    Dispatch d;
    ValueChanged();
  });
}

void GSlider::showValue() {
  auto* s = static_cast<QSlider*>(existingWidget());
  if (!s) return;
  // Setting the range or the position can emit valueChanged. Without the flag the handler would
  // take that for a user move and replace a stored 2.4 with 2.
  showing_ = true;
  // Limits round inward: 0.5 to 3.7 offers steps 1 to 3.
  s->setRange(int(std::ceil(min_)), int(std::floor(max_)));
  s->setValue(int(std::lround(value_)));
  showing_ = false;
}

double GSlider::Value() {
  widget();
  return value_;
}

void GSlider::setValue(double v) {
  widget();
  if (std::isnan(v)) return;
  v = std::clamp(v, min_, max_);
  if (v == value_) return;
  value_ = v;
  showValue();
  Dispatch d;
  ValueChanged();
}

double GSlider::Min() {
  widget();
  return min_;
}

void GSlider::setMin(double v) {
  widget();
  min_ = v;
  // Raising the minimum past the maximum drags the maximum along, since std::clamp needs min_ <=
  // max_.
  max_ = std::max(max_, v);
  value_ = std::clamp(value_, min_, max_);
  showValue();
}

double GSlider::Max() {
  widget();
  return max_;
}

void GSlider::setMax(double v) {
  widget();
  max_ = v;
  min_ = std::min(min_, v);
  value_ = std::clamp(value_, min_, max_);
  showValue();
}

int GSlider::Orientation() {
  auto* s = w<QSlider>();
  return s && s->orientation() == Qt::Vertical ? ccOrientationVertical : ccOrientationHorizontal;
}

void GSlider::setOrientation(int o) {
  auto* s = w<QSlider>();
  if (!s) return;
  s->setOrientation(o == ccOrientationVertical ? Qt::Vertical : Qt::Horizontal);
  // Minimum at the top, as the common-controls slider: a band slider's owner negates the value,
  // so pushing the thumb up raises the band.
  s->setInvertedAppearance(o == ccOrientationVertical);
  s->setInvertedControls(o == ccOrientationVertical);
}

}  // namespace platform::ui
