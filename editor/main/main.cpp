// Quorvel, the waveform editor: the main window starts, shows, and the program runs until the
// window's shut-down ends it.
#include "editor/main/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Quorvel"));
  quorvel::frmMainForm& form = quorvel::frmMain.get();
  if (form.ended()) return 1;  // the players did not start
  form.Show();
  return app.exec();
}
