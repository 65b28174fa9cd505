#include "ui/ErrorBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "ui/TopLevelWindow.h"

ErrorBox::ErrorBox(const QString& caption, const QString& text)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok) {
  setWindowModality(Qt::ApplicationModal);
#ifdef _WIN32
  // The system's box: a fixed dialog frame with a close box, no caption icon.
  setWindowFlags(kDialogFrame);
#endif
  // The system's box has a plain text button, without a theme's icon.
  button(QMessageBox::Ok)->setIcon(QIcon());
}

int ErrorBox::CaptionWidth() {
  QFont title = QApplication::font("QMdiSubWindowTitleBar");
  title.setBold(true);
  // The caption's text, and beside it the window menu's icon, up to three
  // buttons and the gaps between them: six title-bar heights in all, what
  // openbox takes for them.
  const QMargins frame = ExpectedFrame(*this);
  const int bar = std::max(frame.top(), style()->pixelMetric(QStyle::PM_TitleBarHeight));
  return QFontMetrics(title).horizontalAdvance(windowTitle()) + 6 * bar;
}

bool ErrorBox::event(QEvent* event) {
  const bool handled = QMessageBox::event(event);
  // The box sizes itself to its text when it is laid out, with only a
  // little room for its caption; the system's box widens to show its whole
  // caption, however short its text.
  if (event->type() == QEvent::LayoutRequest && isVisible()) {
    if (const int caption = CaptionWidth(); width() < caption) setFixedWidth(caption);
  }
  return handled;
}

void ErrorBox::showEvent(QShowEvent* event) {
  // The box takes its final size here, and the dialog's own placement
  // guesses at the frame; the frame is centred once the size is known.
  QMessageBox::showEvent(event);
  if (const int caption = CaptionWidth(); width() < caption) setFixedWidth(caption);
  PrepareTopLevelWindow(*this);
#ifdef _WIN32
  // Qt gives every window the application's icon.
  windowHandle()->setIcon(QIcon());
#endif
}
