#include "engine/WordFileRules.h"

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
  // A character takes at least as many bytes as units: a text of at most
  // `limit` bytes is never cut.
  if (encoding == TextEncoding::Cp1251 || text.size() <= limit) return text.substr(0, limit);
  if (encoding == TextEncoding::Utf8) {
    // A unit is a byte: the cut is at `limit`, or before the well-formed
    // character that it would split, which starts in the three bytes before
    // the cut at the last byte that is not a continuation byte.
    for (std::size_t start = limit; start > 0 && start + 3 > limit;) {
      --start;
      if ((static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) continue;
      const std::size_t length = Utf8SequenceLength(text.substr(start));
      return text.substr(0, length != 0 && start + length > limit ? start : limit);
    }
    return text.substr(0, limit);
  }
  // A UTF-16 file, held as UTF-8: a character above U+FFFF takes two units,
  // any other one.
  std::size_t bytes = 0;
  std::size_t units = 0;
  while (bytes < text.size()) {
    std::size_t length = Utf8SequenceLength(text.substr(bytes));
    if (length == 0) length = 1;  // an ill-formed byte counts as one of its own
    const std::size_t cost = length == 4 ? 2 : 1;
    if (units + cost > limit) break;
    units += cost;
    bytes += length;
  }
  return text.substr(0, bytes);
}

std::string_view ReturnedValue(std::string_view value, TextEncoding encoding) {
  return CutToUnits(StripQuotes(value), encoding, kMaxValueUnits);
}

std::size_t CountLineEnds(std::string_view text) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++ends;
    } else if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
      ++ends;  // a lone CR; the CR of a CRLF is counted at its LF
    }
  }
  return ends;
}

}  // namespace rugo
