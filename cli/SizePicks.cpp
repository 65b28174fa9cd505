/*
 * Turns the slots of one size into a count of its phrases or into the phrases themselves. SlotsOf
 * reads the counts and joins the text of single-pick slots to what precedes it, so CountPicks and
 * ForEachPhrase deal only with slots that vary. ForEachPhrase fetches the picked fragments again
 * by section name, so it needs a reader of the same words.
 */
#include "cli/SizePicks.h"

#include <cmath>
#include <cstdio>

#include "engine/IntConvert.h"

namespace rugo {
namespace {

std::string Fragment(const WordFileReader& reader, const std::string& section, std::int64_t pick) {
  return reader.ReadString(section, IntToStr(pick + 1), "");
}

}  // namespace

SizeSlots SlotsOf(const WordFileReader& reader, std::int32_t size) {
  const std::string name = IntToStr(size);
  const std::int64_t slots = reader.ReadInteger(name, "count", 0);
  SizeSlots read;
  for (std::int64_t slot = 1; slot <= slots;) {
    // Slots without a section add nothing: passed over at once.
    if (const std::int64_t next = reader.NextSlotSection(name, slot, slots); next > slot) {
      slot = next;
      continue;
    }
    const std::string section = name + "." + IntToStr(slot);
    const std::int64_t count = reader.ReadInteger(section, "count", 1);
    const std::int64_t picks = count < 0 ? -count : count;
    if (picks > 1) {
      read.variable.push_back({section, picks, {}});
    } else {
      (read.variable.empty() ? read.lead : read.variable.back().followed) +=
          Fragment(reader, section, 0);
    }
    ++slot;
  }
  return read;
}

PickCount CountPicks(const SizeSlots& slots) {
  PickCount count;
  std::uint64_t exact = 1;
  bool overflowed = false;
  for (const VariableSlot& slot : slots.variable) {
    const auto picks = static_cast<std::uint64_t>(slot.picks);
    if (!overflowed) {
      std::uint64_t product = 0;
      if (!__builtin_mul_overflow(exact, picks, &product)) {
        exact = product;
        continue;
      }
      overflowed = true;
      // The last product that fitted moves here, and the factor that overflowed is multiplied in
      // below: 2^63 times 4 gives about 3.7e19.
      count.mantissa = static_cast<double>(exact);
    }
    count.mantissa *= static_cast<double>(picks);
    while (count.mantissa >= 10) {
      count.mantissa /= 10;
      ++count.exponent;
    }
  }
  if (!overflowed) count.exact = exact;
  return count;
}

std::string PickCount::Text() const {
  if (exact) return std::to_string(*exact);
  double shown = std::round(mantissa * 10) / 10;
  std::int64_t power = exponent;
  // Rounding can reach 10: 9.96 with exponent 20 becomes 1.0e21.
  if (shown >= 10) {
    shown /= 10;
    ++power;
  }
  char digits[8];
  std::snprintf(digits, sizeof digits, "%.1f", shown);
  return std::string(digits) + "e" + IntToStr(power);
}

void ForEachPhrase(const WordFileReader& reader, const SizeSlots& slots,
                   const std::function<bool(const std::string&)>& take) {
  const std::size_t n = slots.variable.size();
  std::vector<std::int64_t> pick(n, 0);
  // before[i]: the phrase up to variable slot i, as picked so far.
  std::vector<std::string> before(n + 1);
  before[0] = slots.lead;
  for (std::size_t changed = 0;;) {
    for (std::size_t i = changed; i < n; ++i) {
      const VariableSlot& slot = slots.variable[i];
      before[i + 1] = before[i] + Fragment(reader, slot.section, pick[i]) + slot.followed;
    }
    if (!take(before[n])) return;
    // With picks of 2 and 3, {0, 2} wraps to {1, 0} and rebuilds from slot 0; i reaches 0 after
    // the last combination.
    std::size_t i = n;
    while (i > 0 && ++pick[i - 1] == slots.variable[i - 1].picks) pick[--i] = 0;
    if (i == 0) return;
    changed = i - 1;
  }
}

}  // namespace rugo
