// The integer conversion against a plain one built on strtoull, on any text.
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/IntConvert.h"

namespace {

// Takes base and sign from the prefix and checks the digits itself, because strtoull would skip
// blanks, accept a sign and stop quietly at a bad character. A sign and a hex prefix do not
// combine: in "-0x1" the 'x' is no decimal digit.
std::optional<std::int32_t> PlainConversion(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::string rest = text.substr(i);
  if (rest.empty()) return std::nullopt;
  int base = 10;
  bool negative = false;
  std::string digits;
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
    base = 16;
    digits = rest.substr(1);
  } else if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
    base = 16;
    digits = rest.substr(2);
  } else if (rest[0] == '+' || rest[0] == '-') {
    negative = rest[0] == '-';
    digits = rest.substr(1);
  } else {
    digits = rest;
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    const auto u = static_cast<unsigned char>(c);
    if (base == 16 ? !std::isxdigit(u) : !std::isdigit(u)) return std::nullopt;
  }
  const std::size_t first = digits.find_first_not_of('0');
  // Leading zeros go before the length check, so twenty zeros and a 1 still give 1.
  const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
  // Fifteen digits fit 64 bits in either base, so strtoull cannot overflow.
  if (significant.size() > 15) return std::nullopt;  // far past any accepted value
  const unsigned long long value = std::strtoull(significant.c_str(), nullptr, base);
  if (base == 16) {
    if (value > 0xFFFFFFFFull) return std::nullopt;
    // Hex covers all 32 bits and wraps to negative: "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  // The negative side reaches one further: "-2147483648" converts, "2147483648" does not.
  if (value > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -static_cast<long long>(value)
                                            : static_cast<long long>(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto converted = rugo::TryStrToInt(text);
  if (converted != PlainConversion(text)) std::abort();
  if (converted && rugo::TryStrToInt(rugo::IntToStr(*converted)) != converted) std::abort();
  return 0;
}
