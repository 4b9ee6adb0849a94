// Zentova: the batch tagger. The program runs until its window is closed.
#include "platform/core/AtomicFile.h"
#include "tagging/zentova/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Zentova"));
  platform::removeStaleTemporaries();
  zentova::frmMain->Show();
  zentova::frmMain->addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
