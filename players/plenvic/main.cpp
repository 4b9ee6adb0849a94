// Plenvic: the simple player. The program runs until its one window is closed.
#include "platform/core/AtomicFile.h"
#include "players/plenvic/frmMain3.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Plenvic"));
  platform::removeStaleTemporaries();
  plenvic::frmMain3Form form;
  form.Initialize();
  form.Show();
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
