// Festoran: the disc player. The program runs until its one window is closed.
#include "platform/core/AtomicFile.h"
#include "players/festoran/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Festoran"));
  platform::removeStaleTemporaries();
  festoran::Form1Form form;
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  form.Show();
  return app.exec();
}
