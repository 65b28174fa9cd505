// The reference for the program's start-up: a bare Qt program that shows one
// empty dialog of the age question's size and title the same way, from the
// event loop. With --text the dialog shows one line of text, which is what
// it takes to load the system's fonts.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Вступление"));
  dialog.setFixedSize(347, 255);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    new QLabel(QStringLiteral("Программу не рекомендуется"), &dialog);
  }
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.exec(); });
  return application.exec();
}
