// Ругоплет: makes up crude phrases from the word file beside the program.
#include <QTimer>

#ifdef RUGO_READ_FONTCONFIG_AHEAD
#include <fontconfig/fontconfig.h>

#include <thread>
#endif

#include "ui/Application.h"
#include "ui/ufrmIntro.h"
#include "ui/ufrmMain.h"

int main(int argc, char** argv) {
#ifdef RUGO_READ_FONTCONFIG_AHEAD
  // Reading the font configuration and caches takes several milliseconds.
  // Read while the application connects to the display, they are ready when
  // the first window measures its text: the age question shows 2.4 ms (4%)
  // sooner, the median difference over 700 runs interleaved with a build
  // without the thread.
  std::jthread fontConfiguration([] { FcInit(); });
#endif
  TApplication application(argc, argv);
#ifdef RUGO_READ_FONTCONFIG_AHEAD
  fontConfiguration.join();
#endif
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
