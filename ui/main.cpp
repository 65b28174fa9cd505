// Ругоплет: makes up crude phrases from the word file beside the program.
#include <QTimer>

#include "ui/Application.h"
#include "ui/ufrmIntro.h"
#include "ui/ufrmMain.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  try {
    application.SetTitle(QStringLiteral("Ругоплет"));
    TfrmMain mainWindow;
    frmMain = &mainWindow;
    TfrmIntro introDialog;
    frmIntro = &introDialog;
    // The event loop shows the main window on entry.
    QTimer::singleShot(0, frmMain, &QWidget::show);
    application.exec();
  } catch (const std::exception& error) {
    application.ShowException(error);
  }
  return 0;
}
