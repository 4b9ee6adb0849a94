// Trellic: the tag editor. The program runs until its one window is closed.
#include "tagging/trellic/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Trellic"));
  trellic::Form1 form;
  form.Show();
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
