// The outline of a word file's text: where its sections are, which header
// first names each section, and the key look-up within a section. The
// reader's look-ups and the checker both stand on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/NumberedFirsts.h"
#include "engine/WordFileRules.h"

namespace rugo {

// The headers of a text are found by one walk, in file order, as far as
// look-ups need. Each is held as its offset and the hash of its name, eight
// bytes a header; names are read again from the text. A look-up may extend
// the outline: not thread-safe.
class SectionOutline {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // One section: the lines after a header line up to the next header line.
  // The lines before the first header form the section named "" when one of
  // them is a key line: the headerless section.
  struct Section {
    std::string_view name;
    std::size_t number = 0;  // its place among all sections, in file order
    std::size_t header = 0;  // offset of its header line; of its first key line when headerless
    std::size_t begin = 0;   // offset of its header line's end; 0 when headerless
    std::size_t end = 0;     // offset of the next header line, or the end of the text
    bool Headerless() const { return begin <= header; }
  };

  // Slot j of a size: the section named "size.j", j written as the composer
  // writes numbers.
  struct SlotSection {
    std::int64_t slot = 0;
    std::size_t number = 0;  // the section's number
  };

  // Takes a text that must outlive the outline; any bytes at all.
  explicit SectionOutline(std::string_view text);

  std::string_view Text() const { return text_; }

  // How many sections the text has: the headerless one, when there is one,
  // and one for every header line, repeated names included. Walks the whole
  // text.
  std::size_t SectionCount() const;

  // Section number `number` (below SectionCount()), in file order.
  Section SectionAt(std::size_t number) const;

  // The number of the section that counts for the name of section `number`:
  // the first of that name (`number` itself when it is the first). Keys
  // under a later header of a name are never read.
  std::size_t FirstOccurrenceOf(std::size_t number) const;

  // The section that counts for `name` (trimmed, in the file's encoding),
  // or nullopt when no section has that name.
  std::optional<Section> FindSection(std::string_view name) const;

  // The key line of `section` that counts for `key` (trimmed, in the file's
  // encoding): the first key line of that name, one without '=' included;
  // nullopt when there is none. Its `begin` and `end` are set.
  std::optional<WordFileLine> FindKey(const Section& section, std::string_view key) const;

  // The slot sections of the size named `size` (trimmed) that count, in
  // slot order; empty when there are none. The first call walks every
  // header; later ones look only at the headers of that size's slots.
  std::vector<SlotSection> SlotSections(std::string_view size) const;

 private:
  struct Header {
    std::size_t begin = 0;  // offset of the line
    std::size_t end = 0;    // offset of its last byte + 1
    std::string_view name;
  };
  // The header line whose '[' is at offset `at`, read again from the text.
  Header HeaderAt(std::size_t at) const;
  // Offset of header line `i` (0-based among the header lines).
  std::size_t HeaderOffset(std::size_t i) const;
  // Finds the next header line, or notes that there is none left; false
  // then.
  bool WalkOn() const;
  void WalkToEnd() const;
  // The number of the first section named `name` among those walked, or
  // kNone.
  std::size_t FindWalked(std::string_view name) const;
  // Puts every header walked in hash order.
  void HoldInHashOrder() const;
  // Fills firstOf_.
  void FindFirstOccurrences() const;
  // Fills slotsBySize_.
  void IndexSlotHeaders() const;
  // A large section's key lines by their numbers, once it has been asked
  // for a few keys; nullptr before. `from` is where its lines start.
  struct NumberedKeys {
    unsigned asks = 0;
    bool made = false;
    // Where the first key line of each number up to an eighth of the
    // section's bytes starts; numbers past that are searched for.
    NumberedFirsts firsts;
  };
  const NumberedKeys* NumberedKeysOf(const Section& section, std::size_t from) const;

  std::string_view text_;
  // Header lines found so far, in file order: the low 32 bits of each
  // offset, and the header numbers from which the high bits step up by one
  // (in a text past 4 GB).
  mutable std::vector<std::uint32_t> offsetLow_;
  mutable std::vector<std::size_t> highSteps_;
  mutable std::vector<std::uint32_t> nameHash_;  // of each header's name
  mutable std::size_t walked_ = 0;               // the text is walked for headers up to here
  mutable bool walkedAll_ = false;
  mutable std::size_t headless_ = kNone;  // offset of the headerless section's first key line
  // Names asked for and the number of the section that counts for them
  // (kNone when none does), as look-ups found them; bounded.
  mutable std::unordered_map<std::string, std::size_t> asked_;
  // Keys asked of large sections: section number and name -> the offset of
  // the key line that counts, or kNone; bounded.
  mutable std::unordered_map<std::string, std::size_t> keysAsked_;
  // Headers 0 ... byHash_.size() - 1 by the hash of their name, then in file
  // order: each as hash << 32 | header number.
  mutable std::vector<std::uint64_t> byHash_;
  // Of every header, the number of the section that counts for its name;
  // made at the first FirstOccurrenceOf.
  mutable std::vector<std::uint32_t> firstOf_;
  // The headers whose names are those of slots ("size.j"), by the hash of
  // their size's name, then in file order: each as hash << 32 | header
  // number; made at the first SlotSections, so that the slots of every size
  // of a long size list cost one walk, not one each.
  mutable std::vector<std::uint64_t> slotsBySize_;
  // Of large sections asked for keys, by section number.
  mutable std::unordered_map<std::size_t, NumberedKeys> numberedKeys_;
  mutable bool slotsIndexed_ = false;
  // Hashes compared one by one since the headers were last put in hash order.
  mutable std::size_t scannedInFileOrder_ = 0;
};

}  // namespace rugo
