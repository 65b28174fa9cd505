// Stands in for the program that opens a link: registered in a test's Wine
// prefix for the mailto:, http: and https: schemes, it appends one line to
// the file LOG: the show command it was started with and, after a blank,
// its whole command line as it was given, in UTF-8. Windows only.
// Usage: open_recorder.exe LOG TARGET
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 2) return 2;
  STARTUPINFOW started{};
  started.cb = sizeof started;
  GetStartupInfoW(&started);
  const int show = (started.dwFlags & STARTF_USESHOWWINDOW) != 0 ? started.wShowWindow : -1;
  const std::wstring line = L"show=" + std::to_wstring(show) + L" " + GetCommandLineW() + L"\r\n";
  const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(), size,
                      nullptr, nullptr);
  FILE* log = _wfopen(arguments[1], L"ab");
  if (log == nullptr) return 1;
  std::fwrite(utf8.data(), 1, utf8.size(), log);
  std::fclose(log);
  LocalFree(arguments);
  return 0;
}
