// converter: converts a list of sound files into one format. The program runs until its one
// window is closed.
#include "platform/core/AtomicFile.h"
#include "rip_convert/converter/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("converter"));
  platform::removeStaleTemporaries();
  converter::frmMainForm form;
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  form.Show();
  return app.exec();
}
