// The outline of a word file's text: where its sections are, which headers
// repeat an earlier name, and which line of a section holds each key. The
// reader's look-ups and the checker both stand on it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ClearedArray.h"
#include "engine/KeyIndex.h"
#include "engine/NameMap.h"
#include "engine/WordFileLines.h"

namespace rugo {

// A header line: the name of the section it opens and where the line is.
struct HeaderLine {
  std::string_view name;
  std::size_t begin = 0;  // offset of the line
  std::size_t end = 0;    // offset one past its last byte
};

// Finds the headers of a text one after the other: the lines whose first
// non-blank byte is '[' and that hold a ']' later.
class HeaderFinder {
 public:
  explicit HeaderFinder(std::string_view text) : text_(text), cr_(text, '\r'), nul_(text, '\0') {}
  // The next header, or nullopt when there is none left.
  std::optional<HeaderLine> Next();
  // Goes on looking from `offset`, a line start or end that must not lie
  // before where the finder has looked.
  void SkipTo(std::size_t offset) { next_ = std::max(next_, offset); }

 private:
  std::string_view text_;
  std::size_t next_ = 0;    // where to look for the next '['
  std::size_t nextLf_ = 0;  // the first LF after the last '[' seen
  ByteAhead cr_;
  ByteAhead nul_;
};

// The sections of a text and the keys in them, found only as far as
// look-ups need: a look-up may extend the outline, so it is not
// thread-safe.
class WordFileOutline {
 public:
  // The first occurrence of a section name. The lines before the first
  // header form the section named "" when one of them is a key line.
  struct Section {
    std::string_view name;
    std::size_t header = 0;  // offset of the header line; of the first key line when headerless
    std::size_t begin = 0;   // offset of the first line after the header; 0 when headerless
    std::size_t end = 0;     // offset of the next header line, or the end of the text

    // A header line takes at least two bytes, so only the section without
    // one starts at or before its `header`. Told so rather than held, which
    // made a section 48 bytes rather than 40: 3.8 MB of the outline of
    // 100 MB of small sections.
    bool Headerless() const { return begin <= header; }
  };
  // Section numbers j of the sections named "size.j", j written as the
  // composer writes numbers, in increasing order.
  using SlotSection = std::pair<std::int64_t, const Section*>;
  using SlotList = std::span<const SlotSection>;

  // Takes a text that must outlive the outline; any bytes at all.
  explicit WordFileOutline(std::string_view text);
  ~WordFileOutline();
  WordFileOutline(const WordFileOutline&) = delete;
  WordFileOutline& operator=(const WordFileOutline&) = delete;

  std::string_view Text() const { return text_; }

  // The first section named `name` (already trimmed), or nullptr.
  const Section* FindSection(std::string_view name) const;

  // Every section's first occurrence, in file order.
  const std::vector<Section>& Sections() const;

  // The sections of slots of the size named `size` (trimmed); empty when
  // there are none.
  SlotList SlotSections(std::string_view size) const;

  // The first key line of `section` named `key` (already trimmed), a key
  // without '=' included, or nullopt.
  std::optional<WordFileLine> FindKey(const Section& section, std::string_view key) const;

  // Lets go of what look-ups learnt about the keys of `section`; for a
  // caller that has done with it, to keep memory small.
  void ForgetKeys(const Section& section) const;

 private:
  struct Place {
    std::uint32_t hash = 0;
    std::uint32_t section = 0;  // i + 1 for sections_[i], or 0 for a free place
  };

  std::size_t IndexOf(const Section& section) const {
    return static_cast<std::size_t>(&section - sections_.data());
  }
  KeyIndex& KeysOf(const Section& section) const;
  // The key index of `section`, or nullptr when it has none.
  KeyIndex* KnownKeys(const Section& section) const;
  // The first key line named `key` (no ASCII letters in it) that starts in
  // from ... to, found by searching for the key's bytes; `from` is a line
  // start or a line end.
  std::optional<WordFileLine> SearchKey(std::size_t from, std::size_t to,
                                        std::string_view key) const;
  struct HeaderBatch;
  // Indexes the next few headers, or notes that there are none left.
  void IndexMoreSections() const;
  // Fills `batch` with the next headers and their hashes, up to its room;
  // registers the section "" first when the text starts with key lines.
  void TakeHeaders(HeaderBatch& batch) const;
  // Asks the memory for the table places of the batch's names, ahead of use.
  void PrefetchPlaces(const HeaderBatch& batch) const;
  // Ends the open section at `header` and registers the one it opens,
  // unless its name is known to repeat the header before it.
  void EnterHeader(const HeaderLine& header, std::uint32_t hash, bool repeatsLast) const;
  // Registers the section "" when a key line comes before the first header.
  void AddHeadless(std::size_t firstHeader) const;
  // Makes the table large enough for `sections` sections.
  void ReserveTable(std::size_t sections) const;
  // The place of the section named `name` (hash `hash`) in the table, or
  // the free place where it would go.
  std::size_t PlaceOf(std::string_view name, std::uint32_t hash) const;
  // Registers a first occurrence in a table with room for it; false when the
  // name was seen already.
  bool AddSection(const Section& section, std::uint32_t hash) const;

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::string_view text_;
  mutable std::vector<Section> sections_;  // first occurrences, in file order
  // Open-addressing table over sections_, at most half full.
  mutable ClearedArray<Place> table_;
  mutable std::vector<std::unique_ptr<KeyIndex>> keys_;  // of sections_[i], once looked into
  mutable std::unique_ptr<KeyIndex> spare_;              // one forgotten, for reuse
  // How far the headers have been indexed.
  mutable HeaderFinder headers_;
  mutable std::size_t open_ = kNone;  // the section whose end is the next header
  mutable bool seenHeader_ = false;
  mutable std::string_view lastHeader_;  // the name of the last header indexed
  mutable bool indexed_ = false;         // every header is indexed
  // Size name -> its slot sections; built on first use.
  class SlotMap;
  mutable std::unique_ptr<SlotMap> slots_;
};

}  // namespace rugo
