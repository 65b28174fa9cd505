// What rugo.exe needs before it starts: its arguments as UTF-8, taken from
// the UTF-16 command line (the ANSI code page cannot hold every path), and
// standard output and error that take UTF-8 text and pass it on as Windows
// text, each line ended by CRLF: to a console in UTF-16 (WriteConsoleW), to
// a pipe in the console's output code page when there is a console ("?" for
// a character it lacks), to a file, or a pipe without a console, in UTF-8.
// Windows only.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace rugo::cli {

class WindowsEntry {
 public:
  // Call first in main, before anything is written.
  WindowsEntry();
  ~WindowsEntry();
  WindowsEntry(const WindowsEntry&) = delete;
  WindowsEntry& operator=(const WindowsEntry&) = delete;

  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;                           // into arguments_, then a null pointer
  std::vector<std::unique_ptr<std::streambuf>> buffers_;  // for a console, or a file or pipe
  std::vector<std::pair<std::ostream*, std::streambuf*>> replaced_;  // stream, its own buffer
};

}  // namespace rugo::cli
