#include "tests/support/RunProgram.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

#include "engine/WideText.h"
#else
#include <sys/wait.h>

#include <cstdlib>
#endif

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace rugo::test {
namespace {

#ifdef _WIN32
// One argument as the C run-time's command-line parser reads it back.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special to the parser only before a quote, so a run is held back until the
    // next character is known. One backslash before a quote becomes three, two for itself and one
    // for the quote; before a letter it stays one.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L'"';
}

HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition) {
  // TRUE makes the handle inheritable; without it the child could not use it as a standard stream.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(WideFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Run(const std::string& executable, const std::vector<std::string>& args, const std::string& out,
        const std::string& err) {
  std::wstring command = Quoted(WideFromUtf8(executable));
  for (const auto& arg : args) command += L" " + Quoted(WideFromUtf8(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = Inheritable(out, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = Inheritable(err, GENERIC_WRITE, CREATE_ALWAYS);
  PROCESS_INFORMATION process{};
  // Under a loaded machine Wine now and then loses a new process while it
  // starts, before any of the program has run: CreateProcessW then fails
  // with ERROR_INTERNAL_ERROR. That start, and no other failure, is made
  // again, at most twice, and said so in the test's output.
  bool started = false;
  DWORD error = 0;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    started = CreateProcessW(WideFromUtf8(executable).c_str(), command.data(), nullptr, nullptr,
                             TRUE, 0, nullptr, nullptr, &startup, &process);
    error = started ? 0 : GetLastError();
    if (error != ERROR_INTERNAL_ERROR || attempt == 3) break;
    std::fprintf(stderr,
                 "RunProgram: the process of %s was lost while it started (error %lu); "
                 "starting it again\n",
                 executable.c_str(), error);
  }
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(h);
  if (!started) {
    ADD_FAILURE() << "cannot start " << executable << ": error " << error;
    return -1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return static_cast<int>(status);
}

// Text that a program wrote to a file, with the CRLF line ends of Windows
// text as the LF ends it has elsewhere; an LF without its CR is a failure.
std::string WithLfEnds(const std::string& text, const char* stream) {
  std::string lf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR is kept. The check below looks back in
    // `text`, not in `lf`, so it still sees the dropped CR.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      ADD_FAILURE() << stream << " has a line without CRLF at its end, at byte " << i;
    }
    lf += text[i];
  }
  return lf;
}
#else
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes: the word is closed, an escaped quote added
  // and the word opened again, so it's becomes 'it'\''s'.
  for (char c : word) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int Run(const std::string& executable, const std::vector<std::string>& args, const std::string& out,
        const std::string& err) {
  std::string command = ShellQuoted(executable);
  for (const auto& arg : args) command += " " + ShellQuoted(arg);
  command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + " </dev/null";
  // A configuration folder of its own, with no word file in it.
  command = "XDG_CONFIG_HOME=" + ShellQuoted(out + ".config") + " " + command;
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
#endif

}  // namespace

Outcome RunProgram(const std::string& executable, const std::vector<std::string>& args) {
  // The folder goes when this function returns, so both files are read into `outcome` before that.
  const TempDir scratch;
  Outcome outcome;
  outcome.status = Run(executable, args, scratch.File("out"), scratch.File("err"));
  outcome.out = ReadBytes(scratch.File("out"));
  outcome.err = ReadBytes(scratch.File("err"));
#ifdef _WIN32
  outcome.out = WithLfEnds(outcome.out, "standard output");
  outcome.err = WithLfEnds(outcome.err, "standard error");
#endif
  return outcome;
}

}  // namespace rugo::test
