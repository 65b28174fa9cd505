#include "ui/ApplicationWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <utility>

// windows.h last: its macros clash with Qt's names.
#include <windows.h>

namespace {

// A window's handle is its id: Windows hands handles out as integers.
HWND HandleOf(const QWindow& window) {
  return reinterpret_cast<HWND>(window.winId());  // NOLINT(performance-no-int-to-ptr)
}

// A window without a frame, with the system menu and the minimise box that
// the taskbar button's menu offers.
constexpr DWORD kStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;

// The window of the program the user has in front: the one last active of
// those `own` owns, or `own` itself when there is none.
HWND InFront(HWND own) { return GetLastActivePopup(own); }

// Ends the program as the close box of the window in front does (the age
// question refused, the box answered); posted, so that it happens after what
// is being handled now.
void CloseInFront(HWND own) {
  const HWND front = InFront(own);
  if (front != own) {
    PostMessageW(front, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else {
    QMetaObject::invokeMethod(QCoreApplication::instance(), "quit", Qt::QueuedConnection);
  }
}

// The window to activate once the message being handled is done, by a
// timer of the thread's.
HWND frontLater = nullptr;

void CALLBACK ActivateLater(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  SetForegroundWindow(std::exchange(frontLater, nullptr));
}

// The application's own window, for the hook below.
HWND ownWindow = nullptr;

bool Minimises(int show) {
  return show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE ||
         show == SW_FORCEMINIMIZE;
}

// No window that the application's window owns is minimised by itself,
// however it is asked (a system command, sent or posted, reaches the
// system's handling of it whatever a message filter answers): the
// application is minimised in its place when the window has a minimise box.
LRESULT CALLBACK KeepOwnedWindowsUp(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_MINMAX) {
    const auto window = reinterpret_cast<HWND>(wParam);  // NOLINT(performance-no-int-to-ptr)
    if (window != ownWindow && GetWindow(window, GW_OWNER) == ownWindow &&
        Minimises(LOWORD(lParam))) {
      if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_MINIMIZEBOX) != 0) {
        PostMessageW(ownWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      }
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A message handled here answers 0, where an answer is asked for.
void Answer(qintptr* result) {
  if (result != nullptr) *result = 0;
}

// The window procedure that Qt gave each of the program's windows, kept as a
// property of the window.
constexpr const wchar_t* kQtProcedure = L"RugopletQtProcedure";

}  // namespace

// Every message for the program's windows, sent or posted, comes here
// before Qt has it: Qt passes on none of a window that a modal one blocks.
LRESULT CALLBACK ApplicationWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  const auto qt = reinterpret_cast<WNDPROC>(GetPropW(window, kQtProcedure));
  if (instance_ != nullptr) {
    const MSG msg{window, message, wParam, lParam, 0, {}};
    qintptr result = 0;
    if (instance_->Handle(msg, &result)) return result;
  }
  return qt != nullptr ? CallWindowProcW(qt, window, message, wParam, lParam)
                       : DefWindowProcW(window, message, wParam, lParam);
}

void ApplicationWindow::Subclass(HWND window) {
  if (GetPropW(window, kQtProcedure) != nullptr) return;
  SetPropW(window, kQtProcedure,
           reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));  // NOLINT
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure));
}

namespace {}  // namespace

void ApplicationWindow::Window::closeEvent(QCloseEvent* event) {
  // Qt would destroy it, leaving the windows it owns without an owner.
  event->ignore();
  CloseInFront(HandleOf(*this));
}

ApplicationWindow::ApplicationWindow() {
  // No frame or caption to draw, only what the taskbar button's menu offers.
  window_.setFlags(Qt::Window | Qt::FramelessWindowHint);
  window_.create();
  const HWND handle = HandleOf(window_);
  SetWindowLongPtrW(handle, GWL_STYLE, kStyle);
  // Visible, so that it has a taskbar button, but of no size in the middle
  // of the screen, so that nothing of it is seen. Qt keeps it a hidden
  // window that it never draws.
  SetWindowPos(handle, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2,
               GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  instance_ = this;
  Subclass(handle);
  ownWindow = handle;
  hook_ = SetWindowsHookExW(WH_CBT, KeepOwnedWindowsUp, nullptr, GetCurrentThreadId());
}

ApplicationWindow::~ApplicationWindow() {
  if (hook_ != nullptr) UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
  ownWindow = nullptr;
  instance_ = nullptr;
}

void ApplicationWindow::SetTitle(const QString& title) { window_.setTitle(title); }

void* ApplicationWindow::Handle() const { return HandleOf(window_); }

void ApplicationWindow::Own(QWidget& window) {
  window.winId();
  window.windowHandle()->setTransientParent(&window_);
  // The owner as Windows keeps it: the window's handle exists already, and
  // owners are given when a window is made.
  const HWND handle = HandleOf(*window.windowHandle());
  SetWindowLongPtrW(handle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(HandleOf(window_)));
  Subclass(handle);
}

bool ApplicationWindow::SystemCommand(void* window, unsigned long long command) const {
  const HWND own = HandleOf(window_);
  const auto hwnd = static_cast<HWND>(window);
  if (hwnd != own && GetWindow(hwnd, GW_OWNER) != own) return false;
  // This window is disabled while a modal window or box is open, and the
  // system's own handling does nothing for a disabled window: it is done
  // here.
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      if (hwnd != own) return false;
      CloseInFront(own);
      return true;
    case SC_MINIMIZE:
      // An owned window cannot be minimised to the taskbar itself: the
      // application is, and the windows it owns are hidden with it. A window
      // without a minimise box is not minimised at all.
      if (hwnd == own || (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_MINIMIZEBOX) != 0) {
        ShowWindow(own, SW_MINIMIZE);
        ShowOwnedPopups(own, FALSE);
      }
      return true;
    case SC_RESTORE:
      // The program is minimised, not the window: the program comes back,
      // with the window the user had last in front.
      if (!IsIconic(own)) return hwnd == own;
      ShowWindow(own, SW_RESTORE);
      ShowOwnedPopups(own, TRUE);
      SetForegroundWindow(InFront(own));
      return true;
    default:
      return false;
  }
}

bool ApplicationWindow::Handle(const MSG& message, qintptr* result) const {
  const MSG* msg = &message;
  const HWND own = HandleOf(window_);
  if (msg->hwnd == own && msg->message == WM_STYLECHANGING && msg->wParam == WPARAM(GWL_STYLE)) {
    // Qt gives the styles of a framed window when it blocks or frees its
    // windows around a modal one: this one keeps its own, and its state.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the message's LPARAM is its address.
    auto* styles = reinterpret_cast<STYLESTRUCT*>(msg->lParam);
    styles->styleNew = kStyle | (styles->styleNew & (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE));
    return false;
  }
  if (msg->message == WM_SYSCOMMAND && SystemCommand(msg->hwnd, msg->wParam)) {
    Answer(result);
    return true;
  }
  if (msg->hwnd == own && msg->message == WM_ACTIVATE && LOWORD(msg->wParam) != WA_INACTIVE) {
    // Activated by its taskbar button: the window the user had last goes on.
    // Once this message is done: activation is not changed while it is
    // being handled. (A message posted to this window instead left no window
    // active under Wine.)
    const HWND last = InFront(own);
    if (last != own) {
      frontLater = last;
      SetTimer(nullptr, 0, 0, ActivateLater);
    }
    Answer(result);
    return true;
  }
  if (msg->hwnd == own && msg->message == WM_CLOSE) {
    // Closing the taskbar button closes the window in front, which ends the
    // program as its own close box does. (Qt would pass no close on to a
    // window that a modal one blocks.)
    CloseInFront(own);
    Answer(result);
    return true;
  }
  return false;
}
