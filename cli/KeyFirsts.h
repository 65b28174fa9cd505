// Where each key name of one section first occurs, for FirstOccurrence: the
// checker tells every key line of a section that repeats an earlier one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/IntConvert.h"
#include "engine/NameMap.h"
#include "engine/NumberedFirsts.h"

namespace rugo {

// What a NameMap<std::size_t> does for FirstOccurrence, with the keys named
// by numbers as the program writes them (the fragment keys 1, 2, ...) held
// by NumberedFirsts, four bytes each, and only the other names in the map:
// with a map alone, the check of a 100 MB file of one slot of 3.2 million
// fragments took 320 MB and 4.0 s rather than 135 MB and 0.5 s.
class KeyFirsts {
 public:
  using Place = NumberedFirsts::Place;  // offset of the first occurrence

  // Empties it for a section of `bytes` bytes from offset `base`. Numbers up
  // to a quarter of the bytes are held by number, so that they take at most
  // as many bytes as the section; room for 1 ... `expected` is made at once.
  void Reset(std::size_t base, std::size_t bytes, std::size_t expected = 0) {
    numbered_.Reset(base, std::max<std::size_t>(64, bytes / 4), expected);
    few_ = 0;
    // A map once grown for a large section would clear all its buckets for
    // every small one after it.
    if (named_.bucket_count() > 1024) {
      named_ = {};
    } else {
      named_.clear();
    }
  }

  // As NameMap's: records `at` for `name` unless an earlier place is
  // recorded, and gives the place recorded and whether it is `at`.
  std::pair<const Place*, bool> try_emplace(std::string_view name, std::size_t at) {
    // Numbers past what NumberedFirsts holds go to the map, and so do keys
    // past 4 GB into a section (where later ones are also looked for).
    if (const std::int64_t n = WrittenNumber(name).value_or(-1); numbered_.Holds(n)) {
      if (const auto recorded = numbered_.Find(n)) return Found(*recorded, false);
      if (numbered_.Reaches(at)) return Found(numbered_.try_emplace(n, at).first->second, true);
    }
    if (named_.empty()) {
      for (std::size_t i = 0; i < few_; ++i) {
        // Names of one section mostly differ in their last byte (line1,
        // line2, ...): looked at first, it spared comparing the rest of
        // each pair, a third of the check of 100 MB of eight-key sections.
        const std::string_view seen = firstFew_[i].first;
        if (seen.size() == name.size() && !name.empty() &&
            LowerAscii(seen.back()) != LowerAscii(name.back())) {
          continue;
        }
        if (NamesEqual(seen, name)) return Found(firstFew_[i].second, false);
      }
      if (few_ < firstFew_.size()) {
        firstFew_[few_++] = {name, at};
        return Found(at, true);
      }
      named_.insert(firstFew_.begin(), firstFew_.end());
    }
    const auto [first, inserted] = named_.try_emplace(name, at);
    return Found(first->second, inserted);
  }

 private:
  std::pair<const Place*, bool> Found(std::size_t at, bool inserted) {
    found_.second = at;
    return {&found_, inserted};
  }

  NumberedFirsts numbered_;
  // The first few other names, looked through one by one until there are
  // more: a map's node for the one key of each of 6.7 million small sections
  // was a tenth of their check.
  std::array<std::pair<std::string_view, std::size_t>, 8> firstFew_;
  std::size_t few_ = 0;
  NameMap<std::size_t> named_;
  Place found_;
};

}  // namespace rugo
