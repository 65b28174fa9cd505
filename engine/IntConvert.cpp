/*
 * Turns number text into 32-bit integers and numbers back into text. TryStrToInt drops leading
 * spaces, picks base and limit from the prefix or sign, and leaves the digits to ParseDigits,
 * whose nullopt covers empty, malformed and too large input alike. StrToIntDef replaces that
 * nullopt with the default.
 */
#include "engine/IntConvert.h"

namespace rugo {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accumulates digits of `base` into a value capped just above `limit`, so
// that any number of leading zeros is fine and nothing can overflow.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, int base, std::uint64_t limit) {
  // Reached by a bare "$" or "-", whose prefix is already cut off.
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = base == 16 ? HexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (d < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    // Tested after each digit: a value within 32 bits times 16 plus 15 still fits 64.
    if (value > limit) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);

  std::size_t hexPrefix = 0;
  if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
    hexPrefix = 1;
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    hexPrefix = 2;
  }
  if (hexPrefix != 0) {
    const auto value = ParseDigits(text.substr(hexPrefix), 16, 0xFFFFFFFFu);
    if (!value) return std::nullopt;
    // Through uint32_t the bit pattern is kept: "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
  }

  bool negative = false;
  if (text.starts_with('+') || text.starts_with('-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const auto value = ParseDigits(text, 10, negative ? 2147483648u : 2147483647u);
  if (!value) return std::nullopt;
  // In 64 bits, 2147483648 can be negated before narrowing, so "-2147483648" converts.
  const auto magnitude = static_cast<std::int64_t>(*value);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue) {
  return TryStrToInt(text).value_or(defaultValue);
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace rugo
