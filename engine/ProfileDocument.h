// One word file's text, parsed for look-ups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ProfileLines.h"
#include "engine/TextEncoding.h"

namespace rugo {

// The longest value, in the file's units, that a read returns.
constexpr std::size_t kMaxValueUnits = 2047;

// Removes one pair of matching outer quotes ('"' or '\'') from a value of at
// least two bytes; any other value is returned as it is.
std::string_view StripQuotes(std::string_view value);

class ProfileDocument {
 public:
  // Takes a file's bytes; any bytes at all are accepted.
  explicit ProfileDocument(std::string bytes);
  ProfileDocument(const ProfileDocument&) = delete;
  ProfileDocument& operator=(const ProfileDocument&) = delete;

  // The value of `key` in the first section named `section` (both trimmed and
  // matched as NamesEqual says), UTF-8, unquoted and cut to kMaxValueUnits;
  // nullopt when the section, the key or its '=' is missing. The first of
  // repeated keys counts.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // The first j in from ... last for which a section "size.j" exists (j
  // written in decimal as the composer writes it), or last + 1.
  std::int64_t NextSlotSection(std::string_view size, std::int64_t from, std::int64_t last) const;

  // True when `bytes` would make this same document.
  bool Holds(std::string_view bytes) const;

  TextEncoding Encoding() const { return encoding_; }
  std::string_view Text() const { return text_; }

 private:
  // Key line of a section: the value with quotes still on, or none for a
  // key without '='.
  using KeyMap = NameMap<std::optional<std::string_view>>;
  struct Section {
    std::string_view name;
    std::size_t begin = 0;                 // offset of the first line after the header
    std::size_t end = 0;                   // offset of the next header, or the end of text
    mutable std::unique_ptr<KeyMap> keys;  // built on first look-up
  };

  // A requested name in the file's own encoding; nullopt when it cannot occur.
  std::optional<std::string> InFileEncoding(std::string_view name) const;
  const KeyMap& KeysOf(const Section& section) const;
  void IndexSections();
  // The first section named `name`, or nullptr.
  const Section* FindSection(std::string_view name) const;
  // Registers a first occurrence; false when the name was seen already.
  bool AddSection(std::string_view name, std::size_t begin);

  std::string text_;
  TextEncoding encoding_;
  bool utf8Mark_ = false;          // the bytes began with a UTF-8 byte-order mark
  std::vector<Section> sections_;  // first occurrences, in file order
  // Open-addressing table over sections_: the name's hash and i + 1 for
  // sections_[i], or 0 for a free place.
  struct Place {
    std::uint32_t hash = 0;
    std::uint32_t section = 0;
  };
  std::vector<Place> table_;
  // Size section name -> sorted numbers of its slot sections; built on first use.
  mutable std::unique_ptr<NameMap<std::vector<std::int64_t>>> slotNumbers_;
};

}  // namespace rugo
