#pragma once
// The analyser's widget on the host window: paints and takes the mouse through its WaveAnalyzer.
#include <QWidget>

namespace soundeditor {

class WaveAnalyzer;

class AnalyzerView : public QWidget {
public:
  AnalyzerView(WaveAnalyzer& analyzer, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  WaveAnalyzer& analyzer_;
};

// 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
int mouseButtonNumber(Qt::MouseButton b);
int shiftStateOf(Qt::KeyboardModifiers m);

}  // namespace soundeditor
