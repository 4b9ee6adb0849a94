// Haldrune: the simple and timed recorder. The program runs until its one window is closed.
#include "recorders/haldrune/frmMain.h"

#include "platform/core/AtomicFile.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Haldrune"));
  platform::removeStaleTemporaries();
  haldrune::frmMain->Show();
  if (haldrune::frmMain->ended()) return 0;
  return app.exec();
}
