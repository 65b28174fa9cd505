// The first key line of each name in one section of a word file's text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/IntConvert.h"
#include "engine/WordFileLines.h"

namespace rugo {

// The keys of one section, indexed as far as they have been walked: the
// outline's look-ups index a section as far as they scan it, so that a
// look-up costs at most a scan up to its key and look-ups after it in the
// part scanned cost a probe; the checker tells repeated keys with one.
// Indexing a whole section at its first look-up, one heap node per key,
// cost 2.2 s and 360 MB at the first press on a word file of five slots of
// a million fragments.
//
// Each key is held as the offset of its line from the section's start (plus
// one, so that 0 is free). Keys named by numbers as the program writes them
// (the fragment keys 1, 2, ...) sit in an array at their number, 4 bytes
// each, about a fifth of the bytes of their lines; other names go to an
// open-addressing table of hash and offset, whose names are read from the
// text when compared.
class KeyIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // An index of the section of `text` whose first line starts at `base`.
  KeyIndex(std::string_view text, std::size_t base) : text_(text), base_(base), scanned(base) {}

  // Empties the index for the section starting at `base`, keeping the
  // storage of a small one for reuse.
  void Reset(std::size_t base);

  // The offset of the first indexed key line named `name`, or kNone.
  std::size_t Find(std::string_view name) const;

  // Indexes the key line `line`, unless one of its name is indexed already;
  // gives the offset of the first key line of its name. False (and nothing
  // indexed) when the line lies beyond what an offset of 32 bits reaches.
  // `number` is WrittenNumber(line.name), or -1 when there is none, for a
  // caller that has it already. (A plain number: an optional was stored to
  // memory and loaded back whole for every key of the checker's walk.)
  RUGO_ALWAYS_INLINE bool Add(const WordFileLine& line, std::int64_t number, std::size_t& first) {
    first = line.begin;
    if (number >= 0 && numbersInTable_ == 0 && line.begin - base_ < 0xFFFFFFFFu) {
      // A fragment key, in a section of fragment keys: inline, as the
      // checker asks it of every fragment.
      const auto n = static_cast<std::size_t>(number);
      if (n < numbered_.size()) {
        std::uint32_t& at = numbered_[n];
        if (at != 0) {
          first = base_ + at - 1;
        } else {
          at = static_cast<std::uint32_t>(line.begin - base_ + 1);
          ++keys_;
          used_ = std::max(used_, n + 1);
        }
        return true;
      }
    }
    return AddFurther(line, number, first);
  }
  bool Add(const WordFileLine& line, std::size_t& first) {
    return Add(line, WrittenNumber(line.name).value_or(-1), first);
  }

 private:
  struct Place {
    std::uint32_t hash = 0;
    std::uint32_t at = 0;  // offset + 1, or 0 for a free place
  };

  // Add for every line the inline part does not take.
  bool AddFurther(const WordFileLine& line, std::int64_t number, std::size_t& first);
  // The table must hold a place: Find asks only a non-empty one, and Add
  // grows it first.
  std::size_t PlaceOf(std::string_view name, std::uint32_t hash) const;
  void Grow();

  std::string_view text_;
  std::size_t base_;  // the section's first byte
  std::vector<std::uint32_t> numbered_;
  std::size_t used_ = 0;  // numbered_[used_ ...] are all 0
  std::vector<Place> table_;
  std::size_t inTable_ = 0;
  std::size_t numbersInTable_ = 0;  // keys named by numbers that are in the table
  std::size_t keys_ = 0;

 public:
  // Every key line that starts before this offset is indexed.
  std::size_t scanned;
  // A look-up has searched past `scanned` for a key's bytes.
  bool searched = false;
};

}  // namespace rugo
