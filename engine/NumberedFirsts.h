// Where the key line of each number 0, 1, 2, ... first occurs in one
// section, four bytes a number: what a map from the fragment keys' numbers
// to offsets does for FirstOccurrence, in the room the numbers take. The
// reader's index of a large slot and the checker's record of a section's
// keys both hold their numbers here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rugo {

class NumberedFirsts {
 public:
  struct Place {
    std::size_t second = 0;  // offset of the first occurrence
  };

  // Empties it for numbers 0 ... `most` at offsets from `base`. Room for the
  // numbers up to `expected` is made at once: grown by doubling, the array
  // for a slot of 4.7 million fragments took twice their room while it
  // moved.
  void Reset(std::size_t base, std::size_t most, std::size_t expected = 0) {
    base_ = base;
    most_ = static_cast<std::int64_t>(most);
    highest_ = 0;
    at_.clear();
    at_.reserve(std::min(most, expected) + 1);
  }

  // Whether it holds number `n`: one of 0 ... `most` (none before Reset).
  bool Holds(std::int64_t n) const { return n >= 0 && n <= most_; }
  // Whether it can record offset `at`: one less than 4 GB past the base.
  bool Reaches(std::size_t at) const { return at >= base_ && at - base_ < UINT32_MAX; }

  // As a map's try_emplace, for a number it holds at an offset it reaches:
  // records `at` for `n` unless a place is recorded, and gives the place
  // recorded and whether it is `at`.
  std::pair<const Place*, bool> try_emplace(std::int64_t n, std::size_t at) {
    const auto i = static_cast<std::size_t>(n);
    if (i >= at_.size()) {
      // The room made at Reset is filled before the array grows.
      std::size_t grown = std::max(i + 1, 2 * at_.size());
      if (i < at_.capacity()) grown = std::min(grown, at_.capacity());
      at_.resize(std::min(static_cast<std::size_t>(most_) + 1, grown));
    }
    std::uint32_t& offset = at_[i];  // from base_, plus 1; 0 for none
    if (offset != 0) return Found(base_ + offset - 1, false);
    offset = static_cast<std::uint32_t>(at - base_ + 1);
    highest_ = std::max(highest_, i);
    return Found(at, true);
  }

  // Where number `n` (not above `most`) was first recorded, or nullopt.
  std::optional<std::size_t> Find(std::int64_t n) const {
    const auto i = static_cast<std::size_t>(n);
    if (i >= at_.size() || at_[i] == 0) return std::nullopt;
    return base_ + at_[i] - 1;
  }

  // Gives back the room above the highest number recorded.
  void ShrinkToFit() {
    at_.resize(std::min(at_.size(), highest_ + 1));
    at_.shrink_to_fit();
  }

 private:
  std::pair<const Place*, bool> Found(std::size_t at, bool inserted) {
    found_.second = at;
    return {&found_, inserted};
  }

  std::size_t base_ = 0;
  std::int64_t most_ = -1;
  std::size_t highest_ = 0;
  std::vector<std::uint32_t> at_;
  Place found_;
};

}  // namespace rugo
