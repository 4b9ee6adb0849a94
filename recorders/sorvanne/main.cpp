// Sorvanne: the input recorder. The program runs until its one window is closed.
#include "platform/core/AtomicFile.h"
#include "recorders/sorvanne/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Sorvanne"));
  platform::removeStaleTemporaries();
  sorvanne::Form1 form;
  form.Show();
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
