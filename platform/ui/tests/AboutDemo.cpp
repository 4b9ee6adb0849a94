// Shows the about box on the real display (for a look at the window as a user sees it).
// Quits by itself after the number of milliseconds given as the first argument, if any.
#include "shared/frnAbout.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvel");
  frnAbout->Show();
  if (argc > 1) QTimer::singleShot(QString(argv[1]).toInt(), &app, &QApplication::quit);
  else frnAbout->window()->setAttribute(Qt::WA_QuitOnClose);
  QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
  int rc = app.exec();
  platform::ui::resetDefaultForms();
  return rc;
}
