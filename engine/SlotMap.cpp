#include "engine/SlotMap.h"

#include <algorithm>
#include <cstring>

#include "engine/IntConvert.h"
#include "engine/NameMap.h"

namespace rugo {

WordFileOutline::SlotMap::SlotMap(const std::vector<Section>& sections) : table_(64) {
  // First each slot section with the size it belongs to, in file order;
  // then the slots of each size together, by counting.
  struct Found {
    std::uint32_t size;
    SlotSection slot;
  };
  std::vector<Found> found;
  // Mostly a size's slot sections follow one another: the size of the one
  // before, spelt alike, needs no hash and no look-up.
  std::string_view lastSize;
  std::uint32_t lastIndex = 0;
  for (const Section& section : sections) {
    const std::string_view name = section.name;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) continue;
    const auto slot = WrittenNumber(name.substr(dot + 1));
    if (!slot) continue;
    const std::string_view size = name.substr(0, dot);
    if (!sizes_.empty() && size == lastSize) {
      ++sizes_[lastIndex].count;
      found.push_back(Found{lastIndex, SlotSection(*slot, &section)});
      continue;
    }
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
    const std::uint32_t index = table_[place] - 1;
    lastSize = size;
    lastIndex = index;
    ++sizes_[index].count;
    found.push_back(Found{index, SlotSection(*slot, &section)});
  }
  std::uint32_t begin = 0;
  for (Size& size : sizes_) {
    size.begin = begin;
    begin += size.count;
    size.count = 0;
  }
  slots_.resize(found.size());
  for (const Found& f : found) {
    Size& size = sizes_[f.size];
    slots_[size.begin + size.count++] = f.slot;
  }
  // Slots are written in order almost always.
  for (const Size& size : sizes_) {
    const auto first = slots_.begin() + size.begin;
    const auto last = first + size.count;
    if (!std::is_sorted(first, last)) std::sort(first, last);
  }
}

WordFileOutline::SlotList WordFileOutline::SlotMap::Find(std::string_view size) const {
  const std::uint32_t at = table_[PlaceOf(size, static_cast<std::uint32_t>(NameHash(size)))];
  if (at == 0) return {};
  const Size& found = sizes_[at - 1];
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
