// The application object: the connection to the display (or one line and an
// exit status when there is none; on Windows a message box when Qt's platform
// plug-in is missing), the program's names, window icon and font, the folder
// of its executable, its title, the exception box for an exception that
// escapes an event handler, and on Windows its own window, the owner of the
// program's windows.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <memory>
#include <string>

class ApplicationWindow;

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // The exit status when no display can be opened.
  static constexpr int kExitNoDisplay = 1;

  // Connects to the display. When none can be opened, which Qt treats as
  // fatal (an abort, with advice to reinstall that does not apply), writes
  // one line saying that the program needs a display to standard error and
  // ends the process with kExitNoDisplay. Qt's other messages of the start
  // are written after it. On Windows, where the display is always there,
  // what can be missing is Qt's platform plug-in: a message box names the
  // file, and the process ends with kExitNoDisplay.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // The folder of the running executable with its trailing separator, as
  // the system gives its bytes: a folder name need not be valid UTF-8.
  static std::string ExecutableDirectory();

  // The application's title: caption of its exception boxes, the name
  // screen readers give the application, and on Windows the text of its
  // taskbar button.
  const QString& Title() const { return title_; }
  void SetTitle(const QString& title);

#ifdef _WIN32
  // Makes the top-level `window`, not shown yet, one of the windows that the
  // application's own window owns.
  void OwnWindow(QWidget& window);

  // The application's own window, the owner of its windows and boxes.
  const ApplicationWindow& Window() const { return *window_; }
#endif

  // Delivers an event; an exception that escapes its handler is shown in the
  // exception box and the run goes on.
  bool notify(QObject* receiver, QEvent* event) override;

  // The exception box: the title as caption, the error icon, OK only.
  void ShowException(const std::exception& error) const;

  // The text of the exception box for a message: a full stop is added when
  // the message does not end in a character of code 0x2E or below.
  static QString ExceptionText(const QString& message);

 private:
  QString title_;
#ifdef _WIN32
  std::unique_ptr<ApplicationWindow> window_;
#endif
};
