// An error box: a caption, the error icon, a text and an OK button only,
// modal to the whole application. On Windows it is the system's message box,
// owned by the application's own window; elsewhere a Qt box, centred on the
// screen and never narrower than its caption needs.
#pragma once

#include <QString>

#ifndef _WIN32
#include <QMessageBox>

class ErrorBox : public QMessageBox {
  Q_OBJECT

 public:
  ErrorBox(const QString& caption, const QString& text);

  // The width the caption needs on the title bar, with its icon and buttons.
  int CaptionWidth();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
};
#endif

// Shows the error box and returns when the user has closed it.
void ShowErrorBox(const QString& caption, const QString& text);
