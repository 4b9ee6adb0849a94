// Morquel: the tone and sound generator. The program runs until its one window is closed.
#include "generator/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Morquel"));
  morquel::Form1 form;
  form.Show();
  // Closing the window unloads it (sound stopped first); then the program ends.
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
