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
  // Every LF, and a CR that no LF follows (the CR of a CRLF is counted at its
  // LF). The LFs counted by std::count, which the compiler does many bytes at
  // a time: byte by byte with the CRs, the count for the line numbers of
  // findings was 7% of the check of 100 MB of small sections.
  auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
       cr = text.find('\r', cr + 1)) {
    if (cr + 1 == text.size() || text[cr + 1] != '\n') ++ends;
  }
  return ends;
}

}  // namespace rugo
