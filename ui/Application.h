// The application object: the connection to the display (or one line and an
// exit status when there is none), the program's names, window icon and font,
// the folder of its executable, its title, and the exception box for an
// exception that escapes an event handler.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <string>

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // The exit status when no display can be opened.
  static constexpr int kExitNoDisplay = 1;

  // Connects to the display. When none can be opened, which Qt treats as
  // fatal (an abort, with advice to reinstall that does not apply), writes
  // one line saying that the program needs a display to standard error and
  // ends the process with kExitNoDisplay. Qt's other messages of the start
  // are written after it.
  TApplication(int& argc, char** argv);

  // The folder of the running executable with its trailing separator, as
  // the system gives its bytes: a folder name need not be valid UTF-8.
  static std::string ExecutableDirectory();

  // The application's title: caption of its exception boxes.
  const QString& Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }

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
};
