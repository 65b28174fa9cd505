// What rugo.exe writes where, in cmd's terms: to a pipe in the console's
// output code page (so "| more" and "| findstr" read it), "?" for what that
// code page lacks; to a file, or to a pipe when it has no console, in UTF-8.
// Every line ends in CRLF. Windows only.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "engine/WideText.h"
#include "tests/support/TempDir.h"

namespace {

using rugo::test::TempDir;

// A phrase of Cyrillic letters and a character that code page 866 lacks.
constexpr const char* kWordFile =
    "[config]\ncount=1\n[1]\nname=1\ncount=1\n[1.1]\ncount=1\n1=Ёжик €\n";

enum class Target { kPipe, kFile, kPipeWithoutConsole };

// Runs rugo.exe for one phrase of `wordFile`, with standard output to
// `target`, and gives its bytes.
std::string PhraseTo(Target target, const std::string& wordFile, const TempDir& dir) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  const std::string file = dir.File("out");
  if (target == Target::kFile) {
    write = CreateFileW(rugo::WideFromUtf8(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  } else if (!CreatePipe(&read, &write, &inherit, 0)) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  if (read != nullptr) SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  std::wstring command = L"rugo.exe --count 1 --file \"" + rugo::WideFromUtf8(wordFile) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = write;
  startup.hStdError = write;
  PROCESS_INFORMATION process{};
  const DWORD flags = target == Target::kPipeWithoutConsole ? DETACHED_PROCESS : 0;
  const bool started =
      CreateProcessW(rugo::WideFromUtf8(RUGO_EXECUTABLE).c_str(), command.data(), nullptr, nullptr,
                     TRUE, flags, nullptr, nullptr, &startup, &process);
  CloseHandle(write);
  if (!started) {
    ADD_FAILURE() << "cannot start " << RUGO_EXECUTABLE << ": error " << GetLastError();
    if (read != nullptr) CloseHandle(read);
    return {};
  }
  std::string out;
  if (read != nullptr) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(read);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_EQ(status, 0U);
  return target == Target::kFile ? rugo::test::ReadBytes(file) : out;
}

TEST(WindowsOutput, PipeTakesTheConsoleCodePageFileTakesUtf8) {
  // This test's console, which rugo.exe shares (under Wine, the terminal
  // it runs on).
  ASSERT_NE(GetConsoleOutputCP(), 0U) << "no console: run this on a terminal";
  const UINT before = GetConsoleOutputCP();
  const TempDir dir;
  dir.Write("rugo.ini", kWordFile);
  const std::string wordFile = dir.File("rugo.ini");
  const std::string utf8 = "Ёжик €\r\n";
  struct Case {
    const char* what;
    UINT codePage;
    Target target;
    std::string expected;
  };
  const Case cases[] = {
      {"a pipe, console in code page 866", 866, Target::kPipe, "\xF0\xA6\xA8\xAA ?\r\n"},
      {"a pipe, console in code page 1251", 1251, Target::kPipe, "\xA8\xE6\xE8\xEA \x88\r\n"},
      {"a pipe, console in UTF-8", CP_UTF8, Target::kPipe, utf8},
      {"a file, console in code page 866", 866, Target::kFile, utf8},
      {"a pipe, no console", 866, Target::kPipeWithoutConsole, utf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SetConsoleOutputCP(c.codePage));
    EXPECT_EQ(PhraseTo(c.target, wordFile, dir), c.expected);
  }
  SetConsoleOutputCP(before);
}

}  // namespace
