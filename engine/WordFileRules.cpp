#include "engine/WordFileRules.h"

#include <algorithm>
#include <cstdint>

namespace rugo {

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string_view CutToUnits(std::string_view text, TextEncoding encoding, std::size_t limit) {
  // A character takes at least a byte: a text of at most `limit` bytes is
  // never cut.
  if (encoding == TextEncoding::Cp1251 || text.size() <= limit) return text.substr(0, limit);
  // UTF-8, as a UTF-8 file is and a UTF-16 file is held: each character is a
  // unit, but for one above U+FFFF in a UTF-16 file, which is two there. An
  // ill-formed byte counts as a character of its own.
  std::size_t bytes = 0;
  std::size_t units = 0;
  while (bytes < text.size()) {
    const std::size_t length = std::max<std::size_t>(1, Utf8SequenceLength(text.substr(bytes)));
    const std::size_t cost = encoding == TextEncoding::Utf16 && length == 4 ? 2 : 1;
    if (units + cost > limit) break;
    units += cost;
    bytes += length;
  }
  return text.substr(0, bytes);
}

std::string_view ReturnedValue(std::string_view value, TextEncoding encoding) {
  return CutToUnits(StripQuotes(value), encoding, kMaxValueUnits);
}

}  // namespace rugo
