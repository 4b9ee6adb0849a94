// Kalveth: the batch transformer. The program runs until its window is closed.
#include "batch/kalveth/frmMain.h"
#include "platform/core/AtomicFile.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Kalveth"));
  platform::removeStaleTemporaries();
  kalveth::frmMain->Show();
  kalveth::frmMain->addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
