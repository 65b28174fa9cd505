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

// The offset of the first `c` in text[from ... to), or `to`.
inline std::size_t FindByte(std::string_view text, char c, std::size_t from, std::size_t to) {
  if (from >= to) return to;
  const void* hit = std::memchr(text.data() + from, c, to - from);
  return hit == nullptr ? to
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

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

// Calls `visit(begin, end, lineNumber)` for each line of `text`, in order:
// the offsets of its first byte and one past its last. A line ends at any run
// of CR and LF bytes; blank runs of line ends make no lines. Line numbers
// count line ends as an editor does: CRLF, LF, lone CR.
template <class Visit>
void ForEachLineExtent(std::string_view text, Visit&& visit) {
  const std::size_t n = text.size();
  // The next CR and LF at or after the current line, each found by a fast
  // search and kept until the scan passes it.
  std::size_t nextCr = FindByte(text, '\r', 0, n);
  std::size_t nextLf = FindByte(text, '\n', 0, n);
  std::size_t lineNumber = 1;
  std::size_t pos = 0;
  while (pos < n) {
    if (nextCr < pos) nextCr = FindByte(text, '\r', pos, n);
    if (nextLf < pos) nextLf = FindByte(text, '\n', pos, n);
    std::size_t stop = nextCr < nextLf ? nextCr : nextLf;
    visit(pos, stop, lineNumber);
    while (stop < n && (text[stop] == '\n' || text[stop] == '\r')) {
      if (text[stop] == '\n' || stop + 1 >= n || text[stop + 1] != '\n') ++lineNumber;
      ++stop;
    }
    pos = stop;
  }
}

// Calls `visit(const ProfileLine&)` for each line of `text`, in order.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  ForEachLineExtent(text, [&](std::size_t begin, std::size_t end, std::size_t lineNumber) {
    ProfileLine line = ClassifyLine(text.substr(begin, end - begin));
    line.lineNumber = lineNumber;
    line.begin = begin;
    line.end = end;
    visit(static_cast<const ProfileLine&>(line));
  });
}

}  // namespace rugo
