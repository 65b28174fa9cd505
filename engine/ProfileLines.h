// The word file's lines as the reader sees them.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace rugo {

// Bytes that the reader strips around names and values.
constexpr bool IsBlank(char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20; }

std::string_view TrimBlanks(std::string_view text);

// Equality of names: ASCII letters A-Z match their lower case, every other
// byte must be equal.
bool NamesEqual(std::string_view a, std::string_view b);

// A hash that agrees with NamesEqual.
std::size_t NameHash(std::string_view name);

// A map keyed by section or key names, matched as NamesEqual says. The keys
// are views: what they point into must outlive the map.
struct NameHasher {
  std::size_t operator()(std::string_view s) const { return NameHash(s); }
};
struct NameEquals {
  bool operator()(std::string_view a, std::string_view b) const { return NamesEqual(a, b); }
};
template <class Value>
using NameMap = std::unordered_map<std::string_view, Value, NameHasher, NameEquals>;

struct ProfileLine {
  enum class Kind {
    Blank,    // nothing but blanks
    Comment,  // first non-blank byte ';'
    Section,  // "[name]"; `name` is the section name
    Key,      // "key=value", or a key without '=' (`hasValue` false)
  };
  Kind kind = Kind::Blank;
  std::string_view name;   // trimmed, cut at a NUL byte
  std::string_view value;  // Key lines: trimmed, cut at a NUL byte, quotes still on
  bool hasValue = false;
  std::size_t lineNumber = 0;  // 1-based, counting line ends as an editor does
  std::size_t begin = 0;       // offset of the line in the text
  std::size_t end = 0;         // offset one past the line's last byte
};

// Classifies one line (without its line end).
ProfileLine ClassifyLine(std::string_view line);

// Calls `visit(const ProfileLine&)` for each line of `text`, in order. A line
// ends at any run of CR and LF bytes; blank runs of line ends make no lines.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  const std::size_t n = text.size();
  // The next CR and LF at or after the current line, each found once by a
  // fast search and kept until the scan passes it.
  std::size_t nextCr = 0;
  std::size_t nextLf = 0;
  auto next = [&](char c, std::size_t& at, std::size_t from) {
    if (at != n && at < from) {
      const void* hit = std::memchr(text.data() + from, c, n - from);
      at = hit == nullptr ? n
                          : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    }
  };
  if (n != 0) {
    nextCr = n;
    nextLf = n;
    const void* cr = std::memchr(text.data(), '\r', n);
    const void* lf = std::memchr(text.data(), '\n', n);
    if (cr != nullptr)
      nextCr = static_cast<std::size_t>(static_cast<const char*>(cr) - text.data());
    if (lf != nullptr)
      nextLf = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
  }
  std::size_t lineNumber = 1;
  std::size_t pos = 0;
  while (pos < n) {
    next('\r', nextCr, pos);
    next('\n', nextLf, pos);
    std::size_t stop = nextCr < nextLf ? nextCr : nextLf;
    ProfileLine line = ClassifyLine(text.substr(pos, stop - pos));
    line.lineNumber = lineNumber;
    line.begin = pos;
    line.end = stop;
    visit(static_cast<const ProfileLine&>(line));
    // Count the line ends in the run as an editor would: CRLF, LF, lone CR.
    while (stop < n && (text[stop] == '\n' || text[stop] == '\r')) {
      if (text[stop] == '\n' || stop + 1 >= n || text[stop + 1] != '\n') ++lineNumber;
      ++stop;
    }
    pos = stop;
  }
}

}  // namespace rugo
