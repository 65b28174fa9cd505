// The table of a word file's text: its sections in file order with their
// key lines, made in one walk over its lines by the rules of
// WordFileRules.h, and the look-ups of a section, a key and a size's slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rugo {

// Offsets into a text that never decrease, four bytes each: their low 32
// bits, and the places where the high bits step up by one. A text of any
// size is held so; one below 4 GB has no steps.
class RisingOffsets {
 public:
  // `offset` is at least the last one added.
  void Add(std::size_t offset) {
    const auto high = static_cast<std::uint64_t>(offset) >> 32;
    while (steps_.size() < high) steps_.push_back(low_.size());
    low_.push_back(static_cast<std::uint32_t>(offset));
  }
  std::size_t operator[](std::size_t i) const;
  std::size_t Size() const { return low_.size(); }
  void ShrinkToFit();

 private:
  std::vector<std::uint32_t> low_;
  // The number of offsets added before each step of the high bits.
  std::vector<std::size_t> steps_;
};

// Made once for a text, which must outlive it; any bytes at all. The
// entries hold offsets into the text, never copies: a section and a key
// line take 16 bytes each, and each look-up that holds them 4 more.
//
// Sections are numbered 0, 1, ... in file order: the headerless section
// first, when one of the lines before the first header is a key line, then
// one for every header line, repeated names included. Key lines are
// numbered 0, 1, ... in file order too, so that the key lines of a section
// are those from its `firstKey` up to its `endKey`.
//
// A text of more than 4,294,967,295 sections, or of a section with more
// key lines than that (files of 8 GB and more), throws std::bad_alloc, as
// one too large for memory.
class WordFileTable {
 public:
  explicit WordFileTable(std::string_view text);
  WordFileTable(const WordFileTable&) = delete;
  WordFileTable& operator=(const WordFileTable&) = delete;

  struct Section {
    std::size_t number = 0;    // its place among the sections
    std::string_view name;     // trimmed, cut at a NUL; "" for the headerless section
    std::size_t header = 0;    // offset of its header line; of its first key line when headerless
    std::size_t firstKey = 0;  // the number of its first key line
    std::size_t endKey = 0;    // one past the number of its last key line
    bool headerless = false;
  };
  struct Key {
    std::string_view name;   // trimmed, cut at a NUL
    std::string_view value;  // trimmed, cut at a NUL, quotes still on; empty without '='
    bool hasValue = false;   // the line holds '=' after its name
    std::size_t begin = 0;   // offset of its line
  };

  std::size_t SectionCount() const { return firstKey_.size() - 1; }
  Section SectionAt(std::size_t number) const;
  Key KeyAt(std::size_t number) const;

  // The number of the section that counts for `name` (trimmed, in the
  // file's encoding): the first of that name; nullopt when none has it.
  std::optional<std::size_t> FindSection(std::string_view name) const;

  // The number of the key line of section `section` that counts for `key`
  // (trimmed, in the file's encoding): the first of that name, one without
  // '=' included; nullopt when there is none.
  std::optional<std::size_t> FindKey(std::size_t section, std::string_view key) const;

  // The first j in from ... last for which a section "size.j" exists (j
  // written as the composer writes numbers, see SlotOfName), or last + 1.
  std::int64_t NextSlotSection(std::string_view size, std::int64_t from, std::int64_t last) const;

 private:
  void AddSection(std::string_view name);
  std::string_view NameOfSection(std::size_t number) const;
  std::string_view NameOfKey(std::size_t number) const;
  std::size_t OffsetOf(std::string_view part) const {
    return static_cast<std::size_t>(part.data() - text_.data());
  }

  std::string_view text_;
  bool headerless_ = false;
  // Of each section, where its name starts and ends; the headerless
  // section's empty name stands where its first key's does.
  RisingOffsets sectionNames_;
  // Of each section, the number of its first key line; then the number of
  // key lines in all.
  std::vector<std::size_t> firstKey_;
  // Of each key line, where its name starts and ends and where its value
  // starts and ends; without '=' the value starts and ends where the name
  // ends, and with it after that.
  RisingOffsets keyParts_;
  // The look-ups, each ordered by name, with every entry of one name
  // holding the entry that counts for it (see IndexByName):
  std::vector<std::uint32_t> sectionsByName_;  // section numbers
  std::vector<std::uint32_t> keysByName_;      // of each section's key lines, from its firstKey
  std::vector<std::uint32_t> slotsBySize_;     // section numbers of slots, by size and slot
};

}  // namespace rugo
