// An error box: a caption, the error icon, a text and an OK button only,
// modal to the whole application, centred on the screen, and never narrower
// than its caption needs.
#pragma once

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
