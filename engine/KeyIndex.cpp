#include "engine/KeyIndex.h"

#include <algorithm>
#include <cassert>

#include "engine/NameMap.h"

namespace rugo {
namespace {

std::uint32_t Hash32(std::string_view name) { return static_cast<std::uint32_t>(NameHash(name)); }

}  // namespace

void KeyIndex::Reset(std::size_t base) {
  constexpr std::size_t kKept = 1024;
  // A small array stays as large as it is, cleared as far as used. Cleared
  // whole and grown again at the first key of each section, it cost rugo
  // --check on 10 MB of small sections 2.5 of its 196 million instructions.
  if (numbered_.capacity() > kKept) {
    std::vector<std::uint32_t>().swap(numbered_);
  } else {
    std::fill(numbered_.begin(), numbered_.begin() + static_cast<std::ptrdiff_t>(used_), 0);
  }
  used_ = 0;
  if (table_.size() > kKept) std::vector<Place>().swap(table_);
  // Only a table in use is cleared: a section of many names, then many
  // small sections, would clear its places at every section.
  if (inTable_ != 0) std::fill(table_.begin(), table_.end(), Place{});
  inTable_ = numbersInTable_ = keys_ = 0;
  base_ = scanned = base;
  searched = false;
}

std::size_t KeyIndex::Find(std::string_view name) const {
  const auto number = WrittenNumber(name);
  if (number && numbersInTable_ == 0) {
    // Fragment keys have no table probe at all.
    const auto n = static_cast<std::size_t>(*number);
    return n < numbered_.size() && numbered_[n] != 0 ? base_ + numbered_[n] - 1 : kNone;
  }
  const std::uint32_t found = table_.empty() ? 0 : table_[PlaceOf(name, Hash32(name))].at;
  if (found != 0) return base_ + found - 1;
  if (number) {
    const auto n = static_cast<std::size_t>(*number);
    if (n < numbered_.size() && numbered_[n] != 0) return base_ + numbered_[n] - 1;
  }
  return kNone;
}

bool KeyIndex::AddFurther(const WordFileLine& line, std::int64_t number, std::size_t& first) {
  if (line.begin - base_ >= 0xFFFFFFFFu) return false;
  const auto at = static_cast<std::uint32_t>(line.begin - base_ + 1);
  first = line.begin;
  if (number >= 0) {
    const auto n = static_cast<std::size_t>(number);
    // The array grows with the keys indexed, so that a key named by a huge
    // number cannot make it huge.
    // It starts at 64 places, as many as that allows: growing it from one
    // place, a slot of 8 fragments set it anew 4 times.
    if (n >= numbered_.size() && n < 2 * (keys_ + 32)) {
      numbered_.resize(std::max({n + 1, 2 * numbered_.size(), std::size_t{64}}));
    }
    if (n < numbered_.size()) {
      // A key of this number put in the table before the array reached
      // it is earlier than this one.
      if (numbersInTable_ != 0) {
        const std::size_t earlier = Find(line.name);
        if (earlier != kNone) {
          first = earlier;
          return true;
        }
      }
      if (numbered_[n] != 0) {
        first = base_ + numbered_[n] - 1;
      } else {
        numbered_[n] = at;
        ++keys_;
        used_ = std::max(used_, n + 1);
      }
      return true;
    }
  }
  const std::uint32_t hash = Hash32(line.name);
  if (2 * (inTable_ + 1) > table_.size()) Grow();
  Place& place = table_[PlaceOf(line.name, hash)];
  if (place.at != 0) {
    first = base_ + place.at - 1;
    return true;
  }
  place = Place{hash, at};
  ++inTable_;
  ++keys_;
  if (number >= 0) ++numbersInTable_;
  return true;
}

std::size_t KeyIndex::PlaceOf(std::string_view name, std::uint32_t hash) const {
  assert(!table_.empty());
  const std::size_t mask = table_.size() - 1;
  std::size_t i = hash & mask;
  while (table_[i].at != 0 && (table_[i].hash != hash ||
                               !NamesEqual(KeyNameAt(text_, base_ + table_[i].at - 1), name))) {
    i = (i + 1) & mask;
  }
  return i;
}

void KeyIndex::Grow() {
  std::vector<Place> grown(table_.empty() ? 8 : 2 * table_.size());
  const std::size_t mask = grown.size() - 1;
  for (const Place place : table_) {
    if (place.at == 0) continue;
    std::size_t i = place.hash & mask;
    while (grown[i].at != 0) i = (i + 1) & mask;
    grown[i] = place;
  }
  table_ = std::move(grown);
}

}  // namespace rugo
