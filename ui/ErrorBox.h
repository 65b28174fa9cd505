// An error box: a caption, the error icon, a text and an OK button only,
// modal to the whole application and centred on the screen.
#pragma once

#include <QMessageBox>

class ErrorBox : public QMessageBox {
  Q_OBJECT

 public:
  ErrorBox(const QString& caption, const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;
};
