#include "ui/ErrorBox.h"

#ifdef _WIN32
#include <QCoreApplication>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/Application.h"
#include "ui/ApplicationWindow.h"

// windows.h last: its macros clash with Qt's names.
#include <windows.h>
#else
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QStyle>
#include <algorithm>

#include "ui/TopLevelWindow.h"
#endif

#ifdef _WIN32

namespace {

// The box's own window procedure, kept while the box is open.
WNDPROC boxProcedure = nullptr;
HWND box = nullptr;

// The box is minimised and restored as the program's other windows are.
LRESULT CALLBACK BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND) {
    const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance());
    if (application != nullptr && application->Window().SystemCommand(window, wParam)) return 0;
  }
  return CallWindowProcW(boxProcedure, window, message, wParam, lParam);
}

// The box's window, the first dialog of this thread activated while the box
// is being shown, gets the procedure above.
LRESULT CALLBACK WatchActivation(int code, WPARAM wParam, LPARAM lParam) {
  const auto window = reinterpret_cast<HWND>(wParam);  // NOLINT(performance-no-int-to-ptr)
  wchar_t name[8] = {};
  if (code == HCBT_ACTIVATE && box == nullptr && GetClassNameW(window, name, 8) > 0 &&
      std::wstring_view(name) == L"#32770") {
    box = window;
    boxProcedure = reinterpret_cast<WNDPROC>(  // NOLINT(performance-no-int-to-ptr)
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProcedure)));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK CollectEnabled(HWND window, LPARAM windows) {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);  // NOLINT
  }
  return TRUE;
}

}  // namespace

void ShowErrorBox(const QString& caption, const QString& text) {
  const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance());
  const HWND owner =
      application != nullptr ? static_cast<HWND>(application->Window().Handle()) : nullptr;
  // Modal to the whole application: the box disables its owner, and every
  // other window of the program is disabled too until it closes; then the
  // window that was active is again.
  const HWND active = GetActiveWindow();
  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
  for (const HWND window : disabled) EnableWindow(window, FALSE);
  const HHOOK hook = SetWindowsHookExW(WH_CBT, WatchActivation, nullptr, GetCurrentThreadId());
  const HWND outerBox = std::exchange(box, nullptr);
  const WNDPROC outerProcedure = boxProcedure;
  MessageBoxW(owner, reinterpret_cast<const wchar_t*>(text.utf16()),
              reinterpret_cast<const wchar_t*>(caption.utf16()), MB_OK | MB_ICONERROR);
  box = outerBox;
  boxProcedure = outerProcedure;
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  for (const HWND window : disabled) EnableWindow(window, TRUE);
  if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
}

#else

ErrorBox::ErrorBox(const QString& caption, const QString& text)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok) {
  setWindowModality(Qt::ApplicationModal);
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
}

void ShowErrorBox(const QString& caption, const QString& text) { ErrorBox(caption, text).exec(); }

#endif
