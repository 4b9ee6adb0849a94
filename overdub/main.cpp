// Prundle, two-deck overdubbing: the main window starts, shows, and the program runs until the
// window's shut-down ends it.
#include "platform/core/AtomicFile.h"
#include "overdub/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Prundle"));
  platform::removeStaleTemporaries();
  overdub::frmMainForm& form = overdub::frmMain.get();
  form.endProgram = [] { QCoreApplication::quit(); };
  form.Show();
  return app.exec();
}
