#include "ui/ApplicationWindow.h"

#include <QCoreApplication>
#include <QWidget>

// windows.h last: its macros clash with Qt's names.
#include <windows.h>

namespace {

// A window's handle is its id: Windows hands handles out as integers.
HWND Handle(const QWindow& window) {
  return reinterpret_cast<HWND>(window.winId());  // NOLINT(performance-no-int-to-ptr)
}

// A window without a frame, with the system menu and the minimise box that
// the taskbar button's menu offers.
constexpr DWORD kStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;

}  // namespace

ApplicationWindow::ApplicationWindow() {
  // No frame or caption to draw, only what the taskbar button's menu offers.
  window_.setFlags(Qt::Window | Qt::FramelessWindowHint);
  window_.create();
  const HWND handle = Handle(window_);
  SetWindowLongPtrW(handle, GWL_STYLE, kStyle);
  // Visible, so that it has a taskbar button, but of no size in the middle
  // of the screen, so that nothing of it is seen. Qt keeps it a hidden
  // window that it never draws.
  SetWindowPos(handle, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2,
               GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

ApplicationWindow::~ApplicationWindow() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeNativeEventFilter(this);
  }
}

void ApplicationWindow::SetTitle(const QString& title) { window_.setTitle(title); }

void ApplicationWindow::Own(QWidget& window) {
  window.winId();
  window.windowHandle()->setTransientParent(&window_);
  // The owner as Windows keeps it: the window's handle exists already, and
  // owners are given when a window is made.
  SetWindowLongPtrW(Handle(*window.windowHandle()), GWLP_HWNDPARENT,
                    reinterpret_cast<LONG_PTR>(Handle(window_)));
}

bool ApplicationWindow::nativeEventFilter(const QByteArray& type, void* message, qintptr* result) {
  if (type != "windows_generic_MSG") return false;
  const MSG* msg = static_cast<const MSG*>(message);
  const HWND own = Handle(window_);
  if (msg->hwnd == own && msg->message == WM_STYLECHANGING && msg->wParam == WPARAM(GWL_STYLE)) {
    // Qt gives the styles of a framed window when it blocks or frees its
    // windows around a modal one: this one keeps its own, and its state.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the message's LPARAM is its address.
    auto* styles = reinterpret_cast<STYLESTRUCT*>(msg->lParam);
    styles->styleNew = kStyle | (styles->styleNew & (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE));
    return false;
  }
  if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == SC_MINIMIZE && msg->hwnd != own &&
      GetWindow(msg->hwnd, GW_OWNER) == own) {
    // An owned window cannot be minimised to the taskbar itself: the
    // application is, and the windows it owns are hidden with it.
    ShowWindow(own, SW_MINIMIZE);
    *result = 0;
    return true;
  }
  if (msg->hwnd == own && msg->message == WM_ACTIVATE && LOWORD(msg->wParam) != WA_INACTIVE) {
    // Activated by its taskbar button: the window the user had last goes on.
    // Once this message is done: activation is not changed while it is
    // being handled. (A message posted to this window instead left no window
    // active under Wine.)
    const HWND last = GetLastActivePopup(own);
    if (last != own) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [last] { SetForegroundWindow(last); },
          Qt::QueuedConnection);
    }
    *result = 0;
    return true;
  }
  if (msg->hwnd == own && msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == SC_CLOSE) {
    // Closing the taskbar button closes the window last active, which ends
    // the program as its own close box does.
    const HWND last = GetLastActivePopup(own);
    if (last != own) PostMessageW(last, WM_SYSCOMMAND, SC_CLOSE, 0);
    *result = 0;
    return true;
  }
  return false;
}
