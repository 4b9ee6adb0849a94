// Tessomar: the batch equaliser. The program runs until its window is closed.
#include "batch/tessomar/frmMain.h"
#include "platform/core/AtomicFile.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Tessomar"));
  platform::removeStaleTemporaries();
  tessomar::frmMain->Show();
  tessomar::frmMain->addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
