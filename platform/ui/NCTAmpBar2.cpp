/*
 * Paints a level bar from two percentages that the control clamps to 0-100. The widget stores no
 * values: it reads them from its owner at each paint, so a setter only has to store and request an
 * update.
 */
#include "platform/ui/NCTAmpBar2.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

class AmpBarWidget : public QWidget {
public:
  AmpBarWidget(NCTAmpBar2& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const int w = width(), h = height();
    // With a width of 200, value 90 and threshold 80, fill is 180 and mark 160: 160 pixels green,
    // then 20 red.
    const int fill = w * owner_.value_ / 100, mark = w * owner_.threshold_ / 100;
    p.fillRect(0, 0, std::min(fill, mark), h, QColor(0, 200, 0));
    if (fill > mark) p.fillRect(mark, 0, fill - mark, h, QColor(230, 0, 0));
    p.setPen(Qt::white);
    p.drawLine(mark, 0, mark, h);
  }

private:
  NCTAmpBar2& owner_;
};

QWidget* NCTAmpBar2::createWidget(QWidget* parent) { return new AmpBarWidget(*this, parent); }

void NCTAmpBar2::resetState() {
  value_ = 0;
  threshold_ = 80;
}

void NCTAmpBar2::setValue(int v) {
  value_ = std::clamp(v, 0, 100);
  if (QWidget* w = existingWidget()) w->update();
}

void NCTAmpBar2::setThreshold(int v) {
  threshold_ = std::clamp(v, 0, 100);
  if (QWidget* w = existingWidget()) w->update();
}

}  // namespace platform::ui
