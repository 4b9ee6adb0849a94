// Ulbrane: the playlist builder. The program runs until its one window is closed.
#include "platform/core/AtomicFile.h"
#include "players/ulbrane/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Ulbrane"));
  platform::removeStaleTemporaries();
  ulbrane::Form1Form form;
  form.Show();
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
