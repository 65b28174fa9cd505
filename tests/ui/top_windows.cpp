// Lists the visible top-level windows of the running rugoplet.exe, one line
// each: whether the taskbar gives it a button of its own (an unowned window
// that is not a tool window, or one that asks for a button), its frame,
// where its client area starts on the screen, and its text in UTF-8; then a
// line for each of its child windows with a text (a message box's text is
// one), indented. With --activate, it brings a window of its own to the
// front, then sends the program's own window (the one with the taskbar
// button) the activation that a click on its button brings, and says which
// window comes to the front (within five seconds): "front=TEXT"; with
// --activate --post it posts that message instead. With --send or --post it
// sends (waiting at most five seconds for an answer) or posts MESSAGE to the
// program's top-level window titled TITLE (a visible one when there is one)
// and says "sent", "posted", "no answer" or "no window": MESSAGE is close
// (WM_CLOSE), or sc-close, sc-minimize or sc-restore (WM_SYSCOMMAND). With
// --front it says which window is in front: "front=TEXT"; with --handle,
// the handle of the window titled TITLE in hexadecimal: "handle=HEX".
// Windows only.
// Usage: top_windows.exe [--activate [--post] | --front | --handle TITLE]
//        top_windows.exe --send|--post TITLE MESSAGE
// windows.h first: shellapi.h builds on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

bool OfRugoplet(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return false;
  wchar_t path[MAX_PATH];
  DWORD size = MAX_PATH;
  const bool named = QueryFullProcessImageNameW(process, 0, path, &size) != 0;
  CloseHandle(process);
  if (!named) return false;
  const std::wstring name(path, size);
  const std::wstring::size_type slash = name.find_last_of(L"\\/");
  return _wcsicmp(name.substr(slash == std::wstring::npos ? 0 : slash + 1).c_str(),
                  L"rugoplet.exe") == 0;
}

BOOL CALLBACK ListChild(HWND child, LPARAM) {
  wchar_t text[1024] = {};
  if (GetWindowTextW(child, text, 1024) > 0) std::printf("  child text=%s\n", Utf8(text).c_str());
  return TRUE;
}

BOOL CALLBACK List(HWND window, LPARAM) {
  if (!IsWindowVisible(window) || !OfRugoplet(window)) return TRUE;
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  const bool owned = GetWindow(window, GW_OWNER) != nullptr;
  const bool taskbar =
      (!owned && (extended & WS_EX_TOOLWINDOW) == 0) || (extended & WS_EX_APPWINDOW) != 0;
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  std::printf(
      "taskbar=%d owned=%d sizing=%d sysmenu=%d minimize=%d maximize=%d dialogframe=%d "
      "iconic=%d enabled=%d client=%ld,%ld text=%s\n",
      taskbar, owned, (style & WS_THICKFRAME) != 0, (style & WS_SYSMENU) != 0,
      (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0,
      (extended & WS_EX_DLGMODALFRAME) != 0, IsIconic(window) != 0, IsWindowEnabled(window) != 0,
      client.x, client.y, Utf8(text).c_str());
  EnumChildWindows(window, ListChild, 0);
  return TRUE;
}

BOOL CALLBACK FindOwn(HWND window, LPARAM found) {
  if (IsWindowVisible(window) && OfRugoplet(window) && GetWindow(window, GW_OWNER) == nullptr) {
    *reinterpret_cast<HWND*>(found) = window;  // NOLINT(performance-no-int-to-ptr)
    return FALSE;
  }
  return TRUE;
}

// Handles this program's messages for `ms` milliseconds.
void Pump(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(20);
  }
}

std::string Text(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return Utf8(text);
}

struct Titled {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM search) {
  auto& titled = *reinterpret_cast<Titled*>(search);  // NOLINT(performance-no-int-to-ptr)
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  if (titled.title != text || !OfRugoplet(window)) return TRUE;
  if (titled.found == nullptr || IsWindowVisible(window)) titled.found = window;
  return IsWindowVisible(window) ? FALSE : TRUE;
}

int Deliver(bool send, const std::wstring& title, const std::string& what) {
  UINT message = WM_SYSCOMMAND;
  WPARAM command = 0;
  if (what == "close") {
    message = WM_CLOSE;
  } else if (what == "sc-close") {
    command = SC_CLOSE;
  } else if (what == "sc-minimize") {
    command = SC_MINIMIZE;
  } else if (what == "sc-restore") {
    command = SC_RESTORE;
  } else {
    std::printf("no message %s\n", what.c_str());
    return 2;
  }
  Titled titled{title};
  EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&titled));
  if (titled.found == nullptr) {
    std::printf("no window\n");
    return 1;
  }
  if (!send) {
    PostMessageW(titled.found, message, command, 0);
    std::printf("posted\n");
    return 0;
  }
  DWORD_PTR answer = 0;
  const bool answered =
      SendMessageTimeoutW(titled.found, message, command, 0, SMTO_NORMAL, 5000, &answer) != 0;
  std::printf(answered ? "sent\n" : "no answer\n");
  return answered ? 0 : 1;
}

int Activate(bool post) {
  HWND own = nullptr;
  EnumWindows(FindOwn, reinterpret_cast<LPARAM>(&own));
  if (own == nullptr) {
    std::printf("no window of rugoplet without an owner\n");
    return 1;
  }
  const HWND other = CreateWindowW(L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                                   100, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  for (int wait = 0; wait < 50 && GetForegroundWindow() != other; ++wait) Pump(100);
  if (GetForegroundWindow() != other) {
    std::printf("a window of its own did not come to the front\n");
    return 1;
  }
  // Wine hands the X focus over after this: activated at once, the program
  // was seen to stay behind this window.
  Pump(500);
  if (post) {
    PostMessageW(own, WM_ACTIVATE, WA_CLICKACTIVE, reinterpret_cast<LPARAM>(other));
  } else {
    SendMessageW(own, WM_ACTIVATE, WA_CLICKACTIVE, reinterpret_cast<LPARAM>(other));
  }
  // Another window comes to the front once the program has handled it; a
  // busy machine may take a while.
  for (int wait = 0; wait < 50; ++wait) {
    Pump(100);
    const HWND front = GetForegroundWindow();
    if (front != other && front != own) break;
  }
  std::printf("front=%s\n", Text(GetForegroundWindow()).c_str());
  DestroyWindow(other);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  if (mode == "--activate") return Activate(argc == 3 && std::string(argv[2]) == "--post");
  if (mode == "--front") {
    std::printf("front=%s\n", Text(GetForegroundWindow()).c_str());
    return 0;
  }
  // The title as typed: the arguments of main are in the ANSI code page.
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const std::wstring title = count >= 3 ? arguments[2] : L"";
  LocalFree(arguments);
  if ((mode == "--send" || mode == "--post") && argc == 4) {
    return Deliver(mode == "--send", title, argv[3]);
  }
  if (mode == "--handle" && argc == 3) {
    Titled titled{title};
    EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&titled));
    std::printf("handle=%llx\n",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(titled.found)));
    return titled.found == nullptr ? 1 : 0;
  }
  EnumWindows(List, 0);
  return 0;
}
