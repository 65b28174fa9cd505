#include "engine/WordFileTable.h"

#include <algorithm>
#include <limits>
#include <new>

#include "engine/WordFileRules.h"

namespace rugo {
namespace {

using Index = std::vector<std::uint32_t>::iterator;
using ConstIndex = std::vector<std::uint32_t>::const_iterator;

// Orders the entries in [begin, end), numbers of named things given in
// file order, by `compare` (three-way, of two entries' names), those of one
// name kept in file order, and makes every entry of one name the least of
// them: the one that occurs first in the file. The first occurrence of a
// name wins here, as each look-up is made, and nowhere else.
template <class Compare>
void IndexByName(Index begin, Index end, const Compare& compare) {
  std::stable_sort(begin, end, [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
  for (Index run = begin; run != end;) {
    Index next = run + 1;
    std::uint32_t first = *run;
    while (next != end && compare(*run, *next) == 0) first = std::min(first, *next++);
    std::fill(run, next, first);
    run = next;
  }
}

// The first entry of [begin, end), ordered as IndexByName orders it, whose
// name is not before the one sought: `compare` gives the order of an
// entry's name against it, three-way.
template <class Compare>
ConstIndex FirstAtOrAfter(ConstIndex begin, ConstIndex end, const Compare& compare) {
  return std::partition_point(begin, end, [&](std::uint32_t entry) { return compare(entry) < 0; });
}
// The entry of [begin, end) whose name is the one sought, or nullopt.
template <class Compare>
std::optional<std::uint32_t> FindIn(ConstIndex begin, ConstIndex end, const Compare& compare) {
  const ConstIndex at = FirstAtOrAfter(begin, end, compare);
  if (at == end || compare(*at) != 0) return std::nullopt;
  return *at;
}

// A count of entries as an entry of a look-up: one past 32 bits is more
// than the table holds.
std::uint32_t Entry(std::size_t n) {
  if (n >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  return static_cast<std::uint32_t>(n);
}

int CompareSlots(const SlotName& a, const SlotName& b) {
  if (const int bySize = CompareNames(a.size, b.size); bySize != 0) return bySize;
  return a.slot < b.slot ? -1 : (a.slot > b.slot ? 1 : 0);
}

}  // namespace

std::size_t RisingOffsets::operator[](std::size_t i) const {
  const auto high = static_cast<std::uint64_t>(std::upper_bound(steps_.begin(), steps_.end(), i) -
                                               steps_.begin());
  return static_cast<std::size_t>(high << 32 | low_[i]);
}

void RisingOffsets::ShrinkToFit() {
  low_.shrink_to_fit();
  steps_.shrink_to_fit();
}

WordFileTable::WordFileTable(std::string_view text) : text_(text) {
  // The one walk over the lines.
  std::size_t keys = 0;
  ForEachLine(text, [&](std::string_view bytes, std::size_t) {
    const WordFileLine line = ClassifyLine(bytes);
    if (line.kind == WordFileLine::Kind::Section) {
      AddSection(line.name);
    } else if (line.kind == WordFileLine::Kind::Key) {
      if (firstKey_.empty()) {
        // A key line before the first header: the headerless section.
        headerless_ = true;
        AddSection(line.name.substr(0, 0));
      }
      keyParts_.Add(OffsetOf(line.name));
      keyParts_.Add(OffsetOf(line.name) + line.name.size());
      const std::size_t valueBegin =
          line.hasValue ? OffsetOf(line.value) : OffsetOf(line.name) + line.name.size();
      keyParts_.Add(valueBegin);
      keyParts_.Add(valueBegin + line.value.size());
      ++keys;
    }
  });
  firstKey_.push_back(keys);
  sectionNames_.ShrinkToFit();
  keyParts_.ShrinkToFit();
  firstKey_.shrink_to_fit();

  const std::size_t sections = SectionCount();
  sectionsByName_.resize(sections);
  for (std::size_t s = 0; s < sections; ++s) sectionsByName_[s] = Entry(s);
  IndexByName(sectionsByName_.begin(), sectionsByName_.end(),
              [&](std::uint32_t a, std::uint32_t b) {
                return CompareNames(NameOfSection(a), NameOfSection(b));
              });

  keysByName_.resize(keys);
  for (std::size_t s = 0; s < sections; ++s) {
    const std::size_t first = firstKey_[s];
    const auto begin = keysByName_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = keysByName_.begin() + static_cast<std::ptrdiff_t>(firstKey_[s + 1]);
    for (auto at = begin; at != end; ++at) *at = Entry(static_cast<std::size_t>(at - begin));
    IndexByName(begin, end, [&](std::uint32_t a, std::uint32_t b) {
      return CompareNames(NameOfKey(first + a), NameOfKey(first + b));
    });
  }

  for (std::size_t s = 0; s < sections; ++s) {
    if (SlotOfName(NameOfSection(s))) slotsBySize_.push_back(Entry(s));
  }
  slotsBySize_.shrink_to_fit();
  IndexByName(slotsBySize_.begin(), slotsBySize_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return CompareSlots(*SlotOfName(NameOfSection(a)), *SlotOfName(NameOfSection(b)));
  });
}

void WordFileTable::AddSection(std::string_view name) {
  Entry(firstKey_.size());
  sectionNames_.Add(OffsetOf(name));
  sectionNames_.Add(OffsetOf(name) + name.size());
  firstKey_.push_back(keyParts_.Size() / 4);
}

std::string_view WordFileTable::NameOfSection(std::size_t number) const {
  const std::size_t begin = sectionNames_[2 * number];
  return text_.substr(begin, sectionNames_[2 * number + 1] - begin);
}

std::string_view WordFileTable::NameOfKey(std::size_t number) const {
  const std::size_t begin = keyParts_[4 * number];
  return text_.substr(begin, keyParts_[4 * number + 1] - begin);
}

WordFileTable::Section WordFileTable::SectionAt(std::size_t number) const {
  Section section;
  section.number = number;
  section.name = NameOfSection(number);
  section.headerless = headerless_ && number == 0;
  section.header = LineStart(text_, OffsetOf(section.name));
  section.firstKey = firstKey_[number];
  section.endKey = firstKey_[number + 1];
  return section;
}

WordFileTable::Key WordFileTable::KeyAt(std::size_t number) const {
  Key key;
  key.name = NameOfKey(number);
  const std::size_t valueBegin = keyParts_[4 * number + 2];
  key.value = text_.substr(valueBegin, keyParts_[4 * number + 3] - valueBegin);
  key.hasValue = valueBegin > OffsetOf(key.name) + key.name.size();
  key.begin = LineStart(text_, OffsetOf(key.name));
  return key;
}

std::optional<std::size_t> WordFileTable::FindSection(std::string_view name) const {
  const std::string_view sought = TrimBlanks(name);
  return FindIn(sectionsByName_.begin(), sectionsByName_.end(),
                [&](std::uint32_t entry) { return CompareNames(NameOfSection(entry), sought); });
}

std::optional<std::size_t> WordFileTable::FindKey(std::size_t section, std::string_view key) const {
  const std::string_view sought = TrimBlanks(key);
  const std::size_t first = firstKey_[section];
  const auto found =
      FindIn(keysByName_.begin() + static_cast<std::ptrdiff_t>(first),
             keysByName_.begin() + static_cast<std::ptrdiff_t>(firstKey_[section + 1]),
             [&](std::uint32_t entry) { return CompareNames(NameOfKey(first + entry), sought); });
  if (!found) return std::nullopt;
  return first + *found;
}

std::int64_t WordFileTable::NextSlotSection(std::string_view size, std::int64_t from,
                                            std::int64_t last) const {
  const SlotName sought{TrimBlanks(size), from};
  const ConstIndex at = FirstAtOrAfter(
      slotsBySize_.begin(), slotsBySize_.end(),
      [&](std::uint32_t entry) { return CompareSlots(*SlotOfName(NameOfSection(entry)), sought); });
  if (at == slotsBySize_.end()) return last + 1;
  const SlotName next = *SlotOfName(NameOfSection(*at));
  return NamesEqual(next.size, sought.size) && next.slot <= last ? next.slot : last + 1;
}

}  // namespace rugo
