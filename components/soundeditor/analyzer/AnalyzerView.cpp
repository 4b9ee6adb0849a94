/*
 * Passes Qt's paint and mouse events on to a WaveAnalyzer, which holds all the state; the widget
 * has nothing of its own but the reference. On the way buttons and modifiers become plain numbers
 * and fractional positions are cut to whole pixels.
 */
#include "components/soundeditor/analyzer/AnalyzerView.h"

#include "components/soundeditor/analyzer/WaveAnalyzer.h"

#include <QMouseEvent>
#include <QPainter>

namespace soundeditor {

int mouseButtonNumber(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int shiftStateOf(Qt::KeyboardModifiers m) {
  // The bits add up: Shift with Alt gives 1 | 4 = 5.
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

AnalyzerView::AnalyzerView(WaveAnalyzer& analyzer, QWidget* parent) : QWidget(parent), analyzer_(analyzer) {
  // Qt no longer clears the widget before a paint, so paintView has to cover the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setObjectName(QStringLiteral("WaveAnalyzer"));
}

void AnalyzerView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  analyzer_.paintView(p, rect());
}

void AnalyzerView::mousePressEvent(QMouseEvent* e) {
  analyzer_.mousePress(mouseButtonNumber(e->button()), shiftStateOf(e->modifiers()), int(e->position().x()),
                       int(e->position().y()), false);
}

void AnalyzerView::mouseDoubleClickEvent(QMouseEvent* e) {
  analyzer_.mousePress(mouseButtonNumber(e->button()), shiftStateOf(e->modifiers()), int(e->position().x()),
                       int(e->position().y()), true);
}

void AnalyzerView::mouseMoveEvent(QMouseEvent* e) {
  // For a move, button() names no button, so the held buttons are tested instead.
  if (e->buttons() & Qt::LeftButton) analyzer_.mouseMove(int(e->position().x()));
}

void AnalyzerView::mouseReleaseEvent(QMouseEvent* e) {
  analyzer_.mouseRelease(mouseButtonNumber(e->button()), shiftStateOf(e->modifiers()), int(e->position().x()),
                         int(e->position().y()));
}

}  // namespace soundeditor
