// The floor of the start-up table: a label in a window and nothing else.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("A bare window"));
  label.resize(320, 120);
  label.show();
  return app.exec();
}
