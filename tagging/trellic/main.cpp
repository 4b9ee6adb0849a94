// Trellic: the tag editor. The program runs until its one window is closed.
#include "platform/core/AtomicFile.h"
#include "tagging/trellic/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Trellic"));
  platform::removeStaleTemporaries();
  trellic::Form1 form;
  form.Show();
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
