#include "cli/Quoting.h"

#include <cstddef>

#include "engine/TextEncoding.h"

namespace rugo {
namespace {

// Length of the character at the start of `text`: 1 for ASCII, that of a
// well-formed UTF-8 sequence, or 0 for a byte that does not begin one.
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) return 1;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size() || !IsValidUtf8(text.substr(0, length))) return 0;
  return length;
}

// C0 controls, DEL, and the C1 controls U+0080 ... U+009F.
bool IsControl(std::string_view character) {
  const auto first = static_cast<unsigned char>(character.front());
  if (character.size() == 1) return first < 0x20 || first == 0x7F;
  return first == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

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
// for each byte that must be escaped.
template <typename Shown, typename Escape>
void ForEachCharacter(std::string_view text, Shown shown, Escape escaped) {
  while (!text.empty()) {
    const std::size_t length = CharacterLength(text);
    if (length == 0 || IsControl(text.substr(0, length))) {
      for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i) {
        escaped(static_cast<unsigned char>(text[i]));
      }
      text.remove_prefix(length == 0 ? 1 : length);
    } else {
      shown(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
}

bool IsSafeUnquoted(std::string_view character) {
  if (character.size() > 1) return true;  // printable non-ASCII
  const char c = character.front();
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("%+,-./:=@_").find(c) != std::string_view::npos;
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

std::string WithoutControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCharacter(
      text, [&](std::string_view character) { out += character; },
      [&](unsigned char byte) { out += Escaped(byte); });
  return out;
}

}  // namespace rugo
