// The phrases one size can make, as the composer picks them: how many
// there are, and every one of them in turn.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WordFileReader.h"

namespace rugo {

// A slot whose pick can differ from phrase to phrase, and the text that
// always follows it: the fragments of the slots up to the next such slot.
struct VariableSlot {
  std::string section;   // "k.i"
  std::int64_t picks;    // fragments it is picked from, 2 ... 2147483648
  std::string followed;  // by this, in every phrase
};

// The slots of one size, read once: the text every phrase starts with, then
// the slots that vary. The composer picks from |n| fragments of a slot whose
// count is n (keys 1 ... |n|), and takes key 1 of a slot whose count is 0 or
// 1, or that has no count or no section.
struct SizeSlots {
  std::string lead;
  std::vector<VariableSlot> variable;
};
SizeSlots SlotsOf(const WordFileReader& reader, std::int32_t size);

// The number of different picks, the product of the slots' picks: exact
// when it fits in 64 bits, otherwise about mantissa * 10^exponent.
struct PickCount {
  std::optional<std::uint64_t> exact;
  double mantissa = 0;  // 1 <= mantissa < 10
  std::int64_t exponent = 0;

  // "450000", or "3.4e25" beyond 64 bits.
  std::string Text() const;
};
PickCount CountPicks(const SizeSlots& slots);

// Calls `take` with each phrase of `slots` in pick order: first every slot's
// first fragment, then the last slot advancing fastest, as a counter's
// digits do. Stops when `take` gives false. A size without slots has one
// phrase, the empty one.
void ForEachPhrase(const WordFileReader& reader, const SizeSlots& slots,
                   const std::function<bool(const std::string&)>& take);

}  // namespace rugo
