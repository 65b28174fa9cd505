// Integer conversion and decimal formatting of the word file's numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rugo {

// Converts a whole text to a 32-bit signed integer, or gives nullopt.
// Accepted: any number of leading spaces (0x20 only), then either
//  - an optional '+' or '-' and one or more decimal digits whose value lies in
//    -2147483648 ... 2147483647 (leading zeros allowed), or
//  - one of the prefixes "$", "x", "X", "0x", "0X" (no sign before it) and one
//    or more hexadecimal digits of value at most FFFFFFFF (leading zeros
//    allowed); 80000000 ... FFFFFFFF are taken as two's complement.
// Nothing may follow the digits, not even a blank.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// TryStrToInt, or `defaultValue` when the text does not convert.
std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue);

// Decimal text of a number: '-' for negative values only, no blanks, no
// leading zeros. Takes 64 bits so that a counter one past 2147483647 still
// formats as "2147483648".
std::string IntToStr(std::int64_t value);

// The largest number the program writes into a name: counts are read as
// 32-bit numbers, so a slot or fragment number is at most 2147483647, and a
// counter one past it still writes 2147483648.
inline constexpr std::int64_t kMostWrittenNumber = 2147483648;

// The number whose IntToStr is exactly `text`, for numbers 1 ...
// kMostWrittenNumber (no sign, no leading zero), or nullopt: how the reader
// and the checker recognise section and key names built from numbers.
inline std::optional<std::int64_t> WrittenNumber(std::string_view text) {
  // Ten digits at most, so that the value below cannot overflow.
  if (text.empty() || text.size() > 10 || text.front() == '0') return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMostWrittenNumber) return std::nullopt;
  return value;
}

}  // namespace rugo
