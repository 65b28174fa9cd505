#include "ui/ErrorBox.h"

#include "ui/TopLevelWindow.h"

ErrorBox::ErrorBox(const QString& caption, const QString& text)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok) {
  setWindowModality(Qt::ApplicationModal);
}

void ErrorBox::showEvent(QShowEvent* event) {
  // The box takes its final size here, and the dialog's own placement
  // guesses at the frame; the frame is centred once the size is known.
  QMessageBox::showEvent(event);
  PrepareTopLevelWindow(*this);
}
