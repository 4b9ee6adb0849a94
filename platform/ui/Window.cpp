#include "platform/ui/Window.h"

#include "platform/ui/Geometry.h"

#include <QGuiApplication>
#include <QWidget>

namespace platform::ui {

void KeepOnTop(Form& form, bool onTop) {
  // Place the window at its own position and size, each rounded to whole pixels.
  const int left = form.Left(), top = form.Top(), width = form.ScaleWidth(), height = form.ScaleHeight();
  form.setTopMost(onTop);
  QWidget* w = form.window();
  if (!w) return;
  w->move(twipsToPixels(left), twipsToPixels(top));
  form.setClientSize(int(pixelsToTwips(twipsToPixels(width))), int(pixelsToTwips(twipsToPixels(height))));
  // The offscreen platform cannot stack windows and says so on every call.
  if (w->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
    w->raise();
    w->activateWindow();
  }
}

void SetWindowTopMost(Form* hWnd, int flag) {
  if (!hWnd) return;
  hWnd->setTopMost(flag == -1);
}

}  // namespace platform::ui
