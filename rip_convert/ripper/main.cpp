// ripper: rips audio CD tracks to WAV or MP3. The program runs until its one window is closed.
#include "platform/core/AtomicFile.h"
#include "rip_convert/ripper/Form1.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("ripper"));
  platform::removeStaleTemporaries();
  ripper::Form1 form;
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  form.Show();
  return app.exec();
}
