// The application's own window on Windows: hidden (it has no size), titled
// with the application's title, and the owner of every window and box of the
// program, so that the taskbar shows one button, with that title, for all of
// them. Minimising the main window minimises it, which hides the windows it
// owns; activating it by the taskbar activates the window last active.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QWindow>

class QWidget;

class ApplicationWindow : public QAbstractNativeEventFilter {
 public:
  ApplicationWindow();
  ~ApplicationWindow() override;
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  void SetTitle(const QString& title);

  // Makes the top-level `window` one that this window owns; call it before
  // `window` is first shown.
  void Own(QWidget& window);

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  QWindow window_;
};
