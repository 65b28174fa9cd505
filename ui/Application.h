// The application object: the program's names, window icon and font, its
// title, and the exception box for an exception that escapes an event
// handler.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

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
