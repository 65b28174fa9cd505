#include "cli/Quoting.h"

#include <cstddef>

#include "engine/TextEncoding.h"

namespace rugo {
namespace {

// One byte as a C escape: \a \b \t \n \v \f \r, or three octal digits.
std::string Escaped(unsigned char byte) {
  switch (byte) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\v':
      return "\\v";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default:
      return {'\\', static_cast<char>('0' + (byte >> 6)),
              static_cast<char>('0' + ((byte >> 3) & 7)), static_cast<char>('0' + (byte & 7))};
  }
}

// Calls `shown` for each character that may be shown as it is and `escaped`
// for each byte that must be escaped; a tab is shown when `tabShown`.
template <typename Shown, typename Escape>
void ForEachCharacter(std::string_view text, Shown shown, Escape escaped, bool tabShown = false) {
  while (!text.empty()) {
    // A whole character, or a byte that does not begin one.
    const std::size_t length = Utf8SequenceLength(text);
    const std::string_view character = text.substr(0, length == 0 ? 1 : length);
    if (length == 0 ||
        (IsControlCharacter(Utf8CodePoint(character)) && !(tabShown && character == "\t"))) {
      for (const char byte : character) escaped(static_cast<unsigned char>(byte));
    } else {
      shown(character);
    }
    text.remove_prefix(character.size());
  }
}

bool IsSafeUnquoted(std::string_view character) {
  if (character.size() > 1) return true;  // printable non-ASCII
  const char c = character.front();
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("%+,-./:=@_").find(c) != std::string_view::npos;
}

// `text` with what must not reach a terminal as C escapes; tabs shown as
// they are when `tabShown`.
std::string Escaping(std::string_view text, bool tabShown) {
  std::string out;
  out.reserve(text.size());
  ForEachCharacter(
      text, [&](std::string_view character) { out += character; },
      [&](unsigned char byte) { out += Escaped(byte); }, tabShown);
  return out;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "'";
  bool inEscapes = false;  // inside a $'...' part
  ForEachCharacter(
      text,
      [&](std::string_view character) {
        if (inEscapes) out += "''";
        inEscapes = false;
        out += character == "'" ? std::string_view("'\\''") : character;
      },
      [&](unsigned char byte) {
        if (!inEscapes) out += "'$'";
        inEscapes = true;
        out += Escaped(byte);
      });
  return out + "'";
}

std::string QuotedIfNeeded(std::string_view text) {
  bool safe = !text.empty();
  ForEachCharacter(
      text, [&](std::string_view character) { safe = safe && IsSafeUnquoted(character); },
      [&](unsigned char) { safe = false; });
  return safe ? std::string(text) : Quoted(text);
}

std::string WithoutControls(std::string_view text) { return Escaping(text, false); }

std::string PhraseForTerminal(std::string_view phrase) { return Escaping(phrase, true); }

}  // namespace rugo
