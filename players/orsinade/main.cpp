// Orsinade: the two-deck player. The program runs until its window is closed or quit.
#include "platform/core/AtomicFile.h"
#include "players/orsinade/frmEditor.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::ui::App::setTitle(QStringLiteral("Orsinade"));
  platform::removeStaleTemporaries();
  orsinade::frmEditorForm form;
  form.Initialize();
  form.Show();
  // Without a sound card the window unloaded itself during its start-up.
  if (!form.Loaded()) return 0;
  form.addUnloadCallback([] { QCoreApplication::quit(); });
  return app.exec();
}
