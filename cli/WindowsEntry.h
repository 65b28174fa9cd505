// What rugo.exe needs before it starts: its arguments as UTF-8, taken from
// the UTF-16 command line (the ANSI code page cannot hold every path), and
// standard output and error that show UTF-8 text rightly in a console and
// pass it on to a file or pipe as Windows text: its bytes unchanged, each
// line ended by CRLF. Windows only.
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
