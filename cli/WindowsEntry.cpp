#include "cli/WindowsEntry.h"

// windows.h first: the others build on it.
// clang-format off
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/WideText.h"

namespace rugo::cli {
namespace {

// The number of bytes of `text` that make whole UTF-8 characters: a
// character split between two writes waits for its last bytes.
std::size_t CompleteCharacters(std::string_view text) {
  // Back over at most three continuation bytes to the lead byte.
  for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? text.size() - back : text.size();
  }
  return text.size();
}

// Writes UTF-8 text to a console as UTF-16 (WriteConsoleW), whatever the
// console's code page.
class ConsoleBuffer final : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + kSize); }
  ~ConsoleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (!WriteOut()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return WriteOut() ? 0 : -1; }

 private:
  static constexpr std::ptrdiff_t kSize = 4096;

  // Writes the complete characters held and keeps the bytes of one that is
  // not complete yet.
  bool WriteOut() {
    const std::string_view held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    const std::size_t complete = CompleteCharacters(held);
    const std::wstring wide = WideFromUtf8(held.substr(0, complete));
    for (std::size_t done = 0; done < wide.size();) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(wide.size() - done < 8192 ? wide.size() - done : 8192);
      if (!WriteConsoleW(console_, wide.data() + done, chunk, &written, nullptr) || written == 0) {
        return false;
      }
      done += written;
    }
    const std::size_t rest = held.size() - complete;
    std::char_traits<char>::move(buffer_, pbase() + complete, rest);
    setp(buffer_, buffer_ + kSize);
    pbump(static_cast<int>(rest));
    return true;
  }

  HANDLE console_;
  char buffer_[kSize];
};

// Writes text to a file or pipe as Windows text: each LF as CRLF, in writes
// of up to 64 KiB (the C run-time's text mode writes a few hundred bytes at
// a time, which made 200,000 phrases to a file take 1.7 s rather than
// 0.9 s). The text is UTF-8; with a code page other than UTF-8's it is
// written in that code page, a character that it lacks as "?".
class WindowsTextBuffer final : public std::streambuf {
 public:
  WindowsTextBuffer(HANDLE file, UINT codePage)
      : file_(file), codePage_(codePage == CP_UTF8 ? 0 : codePage) {
    out_.reserve(kSize * 2);
  }
  ~WindowsTextBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    }
    Add(traits_type::to_char_type(c));
    if (out_.size() >= kSize && !WriteOut()) return traits_type::eof();
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    for (std::streamsize i = 0; i < count; ++i) {
      Add(text[i]);
      if (out_.size() >= kSize && !WriteOut()) return i;
    }
    return count;
  }
  int sync() override { return WriteOut() ? 0 : -1; }

 private:
  static constexpr std::size_t kSize = 65536;

  void Add(char c) {
    if (c == '\n') out_ += '\r';
    out_ += c;
  }

  bool WriteOut() {
    std::string encoded;
    std::string_view bytes = out_;
    std::size_t rest = 0;
    if (codePage_ != 0) {
      const std::size_t complete = CompleteCharacters(out_);
      rest = out_.size() - complete;
      const std::wstring wide = WideFromUtf8(std::string_view(out_).substr(0, complete));
      const int size = WideCharToMultiByte(codePage_, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, "?", nullptr);
      encoded.resize(static_cast<std::size_t>(size));
      WideCharToMultiByte(codePage_, 0, wide.data(), static_cast<int>(wide.size()), encoded.data(),
                          size, "?", nullptr);
      bytes = encoded;
    }
    for (std::size_t done = 0; done < bytes.size();) {
      DWORD written = 0;
      if (!WriteFile(file_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                     nullptr) ||
          written == 0) {
        out_.clear();
        return false;
      }
      done += written;
    }
    out_.erase(0, out_.size() - rest);
    return true;
  }

  HANDLE file_;
  UINT codePage_;  // 0: the bytes as they are
  std::string out_;
};

// The console behind a standard handle, or nullptr when it goes to a file
// or pipe.
HANDLE ConsoleOf(DWORD standard) {
  const HANDLE handle = GetStdHandle(standard);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)
             ? handle
             : nullptr;
}

// The code page of text written to `handle`, not a console: a pipe gets
// the console's output code page when the program has a console, so that
// "rugo | more" and "rugo | findstr" show the text as the console does;
// anything else, and a pipe without a console, gets UTF-8, which Notepad
// reads.
UINT CodePageFor(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_PIPE) return CP_UTF8;
  // The program has a console when it can open the console's screen.
  const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (screen == INVALID_HANDLE_VALUE) return CP_UTF8;
  CloseHandle(screen);
  const UINT console = GetConsoleOutputCP();
  return console != 0 ? console : CP_UTF8;
}

}  // namespace

WindowsEntry::WindowsEntry() {
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count); wide != nullptr) {
    for (int i = 0; i < count; ++i) arguments_.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
  }
  for (std::string& argument : arguments_) pointers_.push_back(argument.data());
  pointers_.push_back(nullptr);

  // The C++ streams with buffers of their own, which may then be replaced.
  std::ios::sync_with_stdio(false);
  struct Stream {
    std::FILE* file;
    DWORD standard;
    std::ostream& stream;
  };
  for (const Stream& s : {Stream{stdout, STD_OUTPUT_HANDLE, std::cout},
                          Stream{stderr, STD_ERROR_HANDLE, std::cerr}}) {
    // The C library's own writes, if any, as bytes.
    _setmode(_fileno(s.file), _O_BINARY);
    const HANDLE handle = GetStdHandle(s.standard);
    if (const HANDLE console = ConsoleOf(s.standard)) {
      buffers_.push_back(std::make_unique<ConsoleBuffer>(console));
    } else if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
      buffers_.push_back(std::make_unique<WindowsTextBuffer>(handle, CodePageFor(handle)));
    } else {
      continue;
    }
    replaced_.emplace_back(&s.stream, s.stream.rdbuf(buffers_.back().get()));
  }
}

WindowsEntry::~WindowsEntry() {
  // The streams outlive this: back to their own buffers.
  for (const auto& [stream, own] : replaced_) {
    stream->flush();
    stream->rdbuf(own);
  }
}

}  // namespace rugo::cli
