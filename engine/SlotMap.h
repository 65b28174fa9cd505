// The slot sections of each size of a word file, found by the size's name.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/WordFileOutline.h"

namespace rugo {

// Every section named "size.j", j written as the composer writes numbers,
// grouped by size and in slot order within a size: one array of them all,
// and an open-addressing table of the sizes over it. A map of a list per
// size, one heap node and one array each, took a fifth of rugo --check on
// 100 MB of small sections, most of it in cache misses.
class WordFileOutline::SlotMap {
 public:
  explicit SlotMap(const std::vector<Section>& sections);

  // The slot sections of the size named `size`, in slot order. Not
  // thread-safe: it keeps where it found the last.
  SlotList Find(std::string_view size) const;

 private:
  struct Size {
    std::string_view name;
    // Its first eight bytes: a name of up to eight spelt alike is told
    // equal without reading the text, whose names lie far apart. Finding
    // the sizes of 100 MB of small sections read the text each time, a
    // cache miss for each size.
    std::uint64_t head = 0;
    std::uint32_t hash = 0;
    std::uint32_t begin = 0;  // the first of its slots in slots_
    std::uint32_t count = 0;
  };

  static std::uint64_t HeadOf(std::string_view name);
  // The index in sizes_ of the size named `size`, added when new.
  std::uint32_t Add(std::string_view size);
  // Puts the slots of each size together, in file order within a size.
  void Regroup();
  // The place of the size named `name` in the table, or the free place
  // where it would go.
  std::size_t PlaceOf(std::string_view name, std::uint32_t hash) const;
  void Grow();

  std::vector<Size> sizes_;           // in order of their first slot
  std::vector<std::uint32_t> table_;  // index + 1 into sizes_, or 0 for a free place
  std::vector<SlotSection> slots_;    // grouped by size
  mutable std::size_t next_ = 0;      // the size after the one found last
};

}  // namespace rugo
