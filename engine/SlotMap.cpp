#include "engine/SlotMap.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/IntConvert.h"
#include "engine/NameMap.h"

namespace rugo {

namespace {

// The size part of a slot section's name and the slot, when it is one.
std::optional<std::pair<std::string_view, std::int64_t>> SlotOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto slot = WrittenNumber(name.substr(dot + 1));
  if (!slot) return std::nullopt;
  return std::pair(name.substr(0, dot), *slot);
}

}  // namespace

WordFileOutline::SlotMap::SlotMap(const std::vector<Section>& sections) : table_(64) {
  // The slot sections in file order, where a size's slots mostly follow one
  // another: they are grouped as they come, and grouped again by counting
  // only when some size's slots lie apart. Each slot with its size's number
  // beside it until grouped took 11 MB more for 100 MB of small sections.
  // The reserve is address space until used.
  slots_.reserve(sections.size());
  // The size of the slot before, spelt alike, needs no hash and no look-up.
  std::string_view lastSize;
  std::uint32_t last = 0;
  bool apart = false;
  for (const Section& section : sections) {
    const auto slot = SlotOf(section.name);
    if (!slot) continue;
    const std::string_view size = slot->first;
    if (sizes_.empty() || size != lastSize) {
      const std::uint32_t index = Add(size);
      if (sizes_[index].count == 0) {
        sizes_[index].begin = static_cast<std::uint32_t>(slots_.size());
      } else if (index != last) {
        apart = true;
      }
      lastSize = size;
      last = index;
    }
    ++sizes_[last].count;
    slots_.emplace_back(slot->second, &section);
  }
  if (apart) Regroup();
  // Slots are written in order almost always.
  for (const Size& size : sizes_) {
    const auto first = slots_.begin() + size.begin;
    const auto end = first + size.count;
    if (!std::is_sorted(first, end)) std::sort(first, end);
  }
}

std::uint32_t WordFileOutline::SlotMap::Add(std::string_view size) {
  const auto hash = static_cast<std::uint32_t>(NameHash(size));
  std::size_t place = PlaceOf(size, hash);
  if (table_[place] == 0) {
    if (2 * (sizes_.size() + 1) > table_.size()) {
      Grow();
      place = PlaceOf(size, hash);
    }
    sizes_.push_back(Size{size, HeadOf(size), hash});
    table_[place] = static_cast<std::uint32_t>(sizes_.size());
  }
  return table_[place] - 1;
}

void WordFileOutline::SlotMap::Regroup() {
  std::uint32_t begin = 0;
  for (Size& size : sizes_) {
    size.begin = begin;
    begin += size.count;
    size.count = 0;
  }
  std::vector<SlotSection> grouped(slots_.size());
  for (const SlotSection& slot : slots_) {
    Size& size = sizes_[Add(SlotOf(slot.second->name)->first)];
    grouped[size.begin + size.count++] = slot;
  }
  slots_ = std::move(grouped);
}

WordFileOutline::SlotList WordFileOutline::SlotMap::Find(std::string_view size) const {
  // The sizes are mostly asked for in file order, the order of sizes_: the
  // one after the last found is tried first. With a table probe for each,
  // the table and the sizes, a few megabytes for 65,536 sizes, cost a cache
  // miss or two for every size checked.
  std::size_t index = next_;
  if (index >= sizes_.size() || sizes_[index].name.size() != size.size() ||
      size.size() > sizeof(std::uint64_t) || sizes_[index].head != HeadOf(size)) {
    const std::uint32_t at = table_[PlaceOf(size, static_cast<std::uint32_t>(NameHash(size)))];
    if (at == 0) return {};
    index = at - 1;
  }
  next_ = index + 1;
  const Size& found = sizes_[index];
  return SlotList(slots_.data() + found.begin, found.count);
}

std::uint64_t WordFileOutline::SlotMap::HeadOf(std::string_view name) {
  std::uint64_t head = 0;
  std::memcpy(&head, name.data(), std::min(name.size(), sizeof head));
  return head;
}

std::size_t WordFileOutline::SlotMap::PlaceOf(std::string_view name, std::uint32_t hash) const {
  const std::uint64_t head = HeadOf(name);
  const std::size_t mask = table_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    if (table_[at] == 0) return at;
    const Size& size = sizes_[table_[at] - 1];
    if (size.hash != hash || size.name.size() != name.size()) continue;
    if (size.head == head && name.size() <= sizeof head) return at;
    if (NamesEqual(size.name, name)) return at;
  }
}

void WordFileOutline::SlotMap::Grow() {
  std::vector<std::uint32_t> grown(2 * table_.size());
  const std::size_t mask = grown.size() - 1;
  for (std::uint32_t i = 0; i < sizes_.size(); ++i) {
    std::size_t at = sizes_[i].hash & mask;
    while (grown[at] != 0) at = (at + 1) & mask;
    grown[at] = i + 1;
  }
  table_ = std::move(grown);
}

}  // namespace rugo
