// The rules of a word file's lines, names and values, in one place: what a
// line is, how names and values are trimmed and unquoted, how long a value
// read may be, how names are matched, and which of two occurrences of a
// name counts. The reader and the checker both follow them through here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  // Where the line is, for those that walk a text; ClassifyLine leaves them 0.
  std::size_t lineNumber = 0;  // 1-based, counting line ends as an editor does
  std::size_t begin = 0;       // offset of the line's first byte
  std::size_t end = 0;         // offset one past its last byte (before its line end)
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
// units of the file long and does not split a character. Units are bytes of
// a Windows-1251 or UTF-8 file and 16-bit units of a UTF-16 file (held as
// UTF-8).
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

// A hash that agrees with NamesEqual: bit 5 of every byte is set before it
// is hashed, which takes ASCII capitals to their lower case (and some other
// bytes to each other, which only makes names share a hash). Eight bytes at
// a time: byte by byte, hashing the 6.7 million names of a 100 MB file of
// one-key sections took a third of finding them.
inline std::size_t NameHash(std::string_view name) {
  constexpr std::uint64_t kBit5 = 0x2020202020202020ull;
  std::uint64_t hash = name.size();
  for (std::size_t at = 0; at < name.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + at, std::min<std::size_t>(8, name.size() - at));
    hash = (hash ^ (word | kBit5)) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 32));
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

// The first occurrence wins, for sections and for keys alike. `firsts` maps
// each name met so far (or each fragment number) to where it first occurs
// (it has try_emplace, as a NameMap does); a walk in file order calls this
// for every occurrence of a name. Records `at` unless an earlier occurrence
// of `name` is recorded, and gives where the occurrence that counts is: `at`
// itself for a first one. A search in file order that stops at its first
// match keeps the same rule without a record.
template <class Firsts, class Name, class Place>
Place FirstOccurrence(Firsts& firsts, const Name& name, Place at) {
  return firsts.try_emplace(name, at).first->second;
}

// Offset of the first `c` in text[from ... to), or `to`.
inline std::size_t FindByte(std::string_view text, char c, std::size_t from, std::size_t to) {
  if (from >= to) return to;
  const void* hit = std::memchr(text.data() + from, c, to - from);
  return hit == nullptr ? to
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

// The lines of text[from ... to) one by one, each classified, with its
// `begin` and `end` set (not its line number): `visit(const WordFileLine&)`
// returns false to stop. A line ends at any run of CR and LF bytes; `from`
// is a line start or a line end.
template <class Visit>
void ForEachLine(std::string_view text, std::size_t from, std::size_t to, Visit&& visit) {
  // A line ends at its first CR or LF. The next of each is searched for
  // with memchr, quicker than looking at every byte of lines longer than a
  // few bytes, and kept until the walk passes it, so that a text without
  // one of them (lone CR ends) is searched through once, not once a line.
  std::size_t lf = FindByte(text, '\n', from, to);  // the first LF not passed, or `to`
  std::size_t cr = FindByte(text, '\r', from, to);
  std::size_t pos = from;
  for (;;) {
    while (pos < to && IsLineEnd(text[pos])) ++pos;
    if (pos >= to) return;
    if (lf < pos) lf = FindByte(text, '\n', pos, to);
    if (cr < pos) cr = FindByte(text, '\r', pos, to);
    const std::size_t end = std::min(lf, cr);
    WordFileLine line = ClassifyLine(text.substr(pos, end - pos));
    line.begin = pos;
    line.end = end;
    if (!visit(static_cast<const WordFileLine&>(line))) return;
    pos = end;
  }
}

// How many lines end in `text`, as an editor counts them: CRLF, LF and a
// lone CR each end one. The line number of the line starting at offset x is
// 1 + CountLineEnds(text.substr(0, x)).
std::size_t CountLineEnds(std::string_view text);

}  // namespace rugo
