// The rules of a word file's lines, names and values, in one place: what a
// line is and where it ends, how names and values are trimmed, cut at a NUL
// and unquoted, how long a value read may be, and how names are matched.
// Two rules are about a file as a whole, and WordFileTable carries them out
// as it makes its entries:
//  - key lines before the first header belong to the section named "", the
//    headerless section, which comes before every other;
//  - when a section name occurs more than once, only its first occurrence
//    counts: keys under its later headers are never read; when a key name
//    occurs more than once in a section, its first occurrence counts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/IntConvert.h"
#include "engine/TextEncoding.h"

namespace rugo {

// The longest value, in the file's units, that a read returns.
inline constexpr std::size_t kMaxValueUnits = 2047;

constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// CR and LF end a line; any run of them ends one line.
constexpr bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Blanks, stripped around names and values: 0x09 ... 0x0D, 0x1A and the
// space. (The no-break space 0xA0 is not one.)
constexpr bool IsBlank(char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == ' '; }

// `text` without the blanks at its ends.
inline std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// `text` up to its first NUL byte: a NUL ends a name or a value.
inline std::string_view CutAtNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// One line of a word file, as ClassifyLine tells it.
struct WordFileLine {
  enum class Kind {
    Blank,    // nothing but blanks
    Comment,  // first non-blank byte ';'
    Section,  // "[name]": a section header; `name` is the section's name
    Key,      // "key=value", or a key without '=' (`hasValue` false)
  };
  Kind kind = Kind::Blank;
  std::string_view name;   // trimmed, cut at a NUL byte
  std::string_view value;  // of a key line: trimmed, cut at a NUL byte, quotes still on
  bool hasValue = false;
};

// What one line (without its line end) is:
//  - first non-blank byte '[' and a ']' later: a header; the name runs from
//    after the '[' to the last ']', cut at a NUL, trimmed;
//  - first non-blank byte ';': a comment;
//  - nothing but blanks: blank;
//  - anything else (a '[' line without ']' too): a key line; the key is what
//    stands before the first '=', the value what stands after it, each cut
//    at a NUL and trimmed; without '=' a key without a value.
inline WordFileLine ClassifyLine(std::string_view line) {
  WordFileLine result;
  const std::string_view content = TrimBlanks(line);
  if (content.empty()) return result;
  if (content.front() == '[') {
    const std::size_t close = content.rfind(']');
    if (close != 0 && close != std::string_view::npos) {
      result.kind = WordFileLine::Kind::Section;
      result.name = TrimBlanks(CutAtNul(content.substr(1, close - 1)));
      return result;
    }
    // A '[' without a ']' after it: a key line like any other.
  } else if (content.front() == ';') {
    result.kind = WordFileLine::Kind::Comment;
    return result;
  }
  result.kind = WordFileLine::Kind::Key;
  const std::size_t equals = content.find('=');
  result.name = TrimBlanks(CutAtNul(content.substr(0, equals)));
  if (equals == std::string_view::npos) return result;
  result.value = TrimBlanks(CutAtNul(content.substr(equals + 1)));
  result.hasValue = true;
  return result;
}

// A value without one pair of matching outer quotes ('"' or '\''), when it
// is at least two bytes long; any other value as it is.
std::string_view StripQuotes(std::string_view value);

// The longest prefix of `text` (held in `encoding`) that is at most `limit`
// units of the file long and does not split a character. Units are
// characters: bytes of a Windows-1251 file, characters (code points) of a
// UTF-8 file, and 16-bit units of a UTF-16 file (held as UTF-8), so that one
// text is cut alike in every encoding.
std::string_view CutToUnits(std::string_view text, TextEncoding encoding, std::size_t limit);

// What a read of a key line's value returns, in the file's encoding: the
// value unquoted, then cut to kMaxValueUnits.
std::string_view ReturnedValue(std::string_view value, TextEncoding encoding);

// Whether two section or key names match: ASCII letters A-Z match their
// lower case, every other byte must be equal.
inline bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The order of names that NamesEqual agrees with: byte by byte, each ASCII
// capital as its lower case; negative, 0 or positive as `a` comes before,
// matches or comes after `b`.
inline int CompareNames(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
    const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The name of a slot's section, "size.j": the size's name is what stands
// before the last '.', j the number after it, written as the composer writes
// numbers (1 ... 2147483648, no sign, no leading zero).
struct SlotName {
  std::string_view size;
  std::int64_t slot = 0;
};
inline std::optional<SlotName> SlotOfName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto slot = WrittenNumber(name.substr(dot + 1));
  if (!slot) return std::nullopt;
  return SlotName{name.substr(0, dot), *slot};
}

// Calls `visit(line, begin)` for each line of `text`, in order: `line` is
// its bytes without its line end, `begin` the offset of its first byte. A
// line ends at its first CR or LF; any run of CR and LF bytes ends one line,
// and lines of no bytes are not visited.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsLineEnd(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    visit(text.substr(at, end - at), at);
    at = end;
  }
}

// Offset of the first byte of the line that holds offset `at`.
inline std::size_t LineStart(std::string_view text, std::size_t at) {
  while (at > 0 && !IsLineEnd(text[at - 1])) --at;
  return at;
}

}  // namespace rugo
