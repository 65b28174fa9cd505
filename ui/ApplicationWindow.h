// The application's own window on Windows: hidden (it has no size), titled
// with the application's title, and the owner of every window and box of the
// program, so that the taskbar shows one button, with that title, for all of
// them. Whoever asks, by a message sent or posted (the taskbar, another
// program, the keyboard), the program's windows close, minimise, restore and
// activate as one program:
// - closing any of them, this one included, closes the window in front as
//   its close box does, which ends the program;
// - minimising the main window, or this one, minimises this one, which
//   hides the windows it owns; a window without a minimise box stays as it
//   is;
// - restoring any of them while the program is minimised restores this
//   one, which shows them again;
// - activating this one activates the window the user had last.
#pragma once

#include <QWindow>

// windows.h last: its macros clash with Qt's names.
#include <windows.h>

class QWidget;

class ApplicationWindow {
 public:
  ApplicationWindow();
  ~ApplicationWindow();
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  void SetTitle(const QString& title);

  // The window's handle (an HWND), the owner of the program's boxes.
  void* Handle() const;

  // Makes the top-level `window` one that this window owns; call it before
  // `window` is first shown.
  void Own(QWidget& window);

  // Handles a system command (WM_SYSCOMMAND's WPARAM) for `window` (an HWND)
  // as the program's windows take it: true when it is done, false when the
  // window's own handling should go on.
  bool SystemCommand(void* window, unsigned long long command) const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Gives `window` the procedure above, in front of Qt's.
  static void Subclass(HWND window);
  // Handles `message` for one of the program's windows: true when done, with
  // its answer in `result`.
  bool Handle(const MSG& message, qintptr* result) const;

  static inline ApplicationWindow* instance_ = nullptr;

  // Closed, it is not destroyed: the window in front is closed instead.
  class Window : public QWindow {
   protected:
    void closeEvent(QCloseEvent* event) override;
  };

  Window window_;
  void* hook_ = nullptr;  // an HHOOK: see KeepOwnedWindowsUp
};
