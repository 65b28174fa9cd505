// The rules of a word file's lines, names and values, in one place: what a
// line is, how names and values are trimmed and unquoted, how long a value
// read may be, how names are matched, and which of two occurrences of a
// name counts. The reader and the checker both follow them through here.
#pragma once

#include <cstddef>
#include <string_view>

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
std::string_view TrimBlanks(std::string_view text);

// `text` up to its first NUL byte: a NUL ends a name or a value.
std::string_view CutAtNul(std::string_view text);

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
WordFileLine ClassifyLine(std::string_view line);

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
bool NamesEqual(std::string_view a, std::string_view b);

// A hash that agrees with NamesEqual.
std::size_t NameHash(std::string_view name);

// The first occurrence wins, for sections and for keys alike. `firsts` maps
// each name met so far to where it first occurs (it has try_emplace, as a
// NameMap does); a walk in file order calls this for every occurrence of a
// name. Records `at` unless an earlier occurrence of `name` is recorded, and
// gives where the occurrence that counts is: `at` itself for a first one.
template <class Firsts, class Place>
Place FirstOccurrence(Firsts& firsts, std::string_view name, Place at) {
  return firsts.try_emplace(name, at).first->second;
}

// The lines of text[from ... to) one by one, each classified, with its
// `begin` and `end` set (not its line number): `visit(const WordFileLine&)`
// returns false to stop. A line ends at any run of CR and LF bytes; `from`
// is a line start or a line end.
template <class Visit>
void ForEachLine(std::string_view text, std::size_t from, std::size_t to, Visit&& visit) {
  std::size_t pos = from;
  for (;;) {
    while (pos < to && IsLineEnd(text[pos])) ++pos;
    if (pos >= to) return;
    std::size_t end = pos;
    while (end < to && !IsLineEnd(text[end])) ++end;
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
