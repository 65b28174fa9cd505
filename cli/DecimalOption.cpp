/*
 * Reads a number in one pass over its digits, as an unsigned magnitude with the sign kept apart,
 * and compares it with the bounds only at the end. Each refusal writes `error` and returns
 * nullopt; on success `error` is left untouched.
 */
#include "cli/DecimalOption.h"

#include "cli/Messages.h"
#include "cli/Quoting.h"
#include "engine/IntConvert.h"

namespace rugo {

std::optional<std::int64_t> DecimalOption(std::string_view option, std::string_view typed,
                                          std::int64_t least, std::int64_t most,
                                          std::string& error) {
  const std::string quoted = Quoted(typed);
  if (typed.empty()) {
    error = Filled(Tr("%s %s is empty: give a decimal number"), {option, quoted});
    return std::nullopt;
  }
  std::string_view digits = typed;
  const bool negative = digits.front() == '-';
  if (negative || digits.front() == '+') digits.remove_prefix(1);
  // Catches a sign with nothing after it, and a second sign as in "+-5".
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    error = Filled(Tr("%s %s is not a decimal number"), {option, quoted});
    return std::nullopt;
  }
  // Magnitudes beyond 2^63 are out of range whatever the bounds; the
  // accumulation stops there, so any number of digits is safe.
  constexpr std::uint64_t kBeyond = std::uint64_t{1} << 63;
  std::uint64_t magnitude = 0;
  for (const char digit : digits) {
    if (magnitude > kBeyond / 10) {
      magnitude = kBeyond + 1;
      break;
    }
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  // The negative side reaches one further: -9223372036854775808 fits, +9223372036854775808 does
  // not.
  const bool fits = negative ? magnitude <= kBeyond : magnitude < kBeyond;
  // Negated while unsigned, because 2^63 has no positive int64_t to negate. The 0 for a number
  // that does not fit is never returned, as `fits` is tested again below.
  const std::int64_t value = !fits      ? 0
                             : negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                                        : static_cast<std::int64_t>(magnitude);
  if (!fits || value < least || value > most) {
    error = Filled(Tr("%s %s is out of range: %s ... %s"),
                   {option, quoted, IntToStr(least), IntToStr(most)});
    return std::nullopt;
  }
  return value;
}

}  // namespace rugo
