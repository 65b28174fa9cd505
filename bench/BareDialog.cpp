// The reference for the program's start-up: a bare Qt program that shows one
// empty dialog of the age question's size and title the same way, from the
// event loop.
#include <QApplication>
#include <QDialog>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Вступление"));
  dialog.setFixedSize(347, 255);
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.exec(); });
  return application.exec();
}
