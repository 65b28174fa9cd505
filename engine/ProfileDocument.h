// One word file's text, parsed for look-ups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileState.h"
#include "engine/ProfileLines.h"
#include "engine/TextEncoding.h"

namespace rugo {

// The longest value, in the file's units, that a read returns.
constexpr std::size_t kMaxValueUnits = 2047;

// Removes one pair of matching outer quotes ('"' or '\'') from a value of at
// least two bytes; any other value is returned as it is.
std::string_view StripQuotes(std::string_view value);

// A word file's parse. Its sections are indexed as far as look-ups have
// needed, so a look-up may extend the index: not thread-safe.
class ProfileDocument {
 public:
  // Takes a file's bytes; any bytes at all are accepted.
  explicit ProfileDocument(FileBytes bytes);
  explicit ProfileDocument(std::string_view bytes) : ProfileDocument(FileBytes(bytes)) {}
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

  // The file's bytes as they were read, for ReadWholeFile to compare with and
  // to read over when the file is read again; the document is of no use once
  // they have been read over. Empty for a UTF-16 file, which is held
  // converted.
  FileBytes& BytesToReread() { return bytes_; }

  TextEncoding Encoding() const { return file_.Encoding(); }
  std::string_view Text() const { return file_.Text(); }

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
  // The first section named `name`, or nullptr. Sections are indexed only as
  // far into the file as look-ups have needed so far.
  const Section* FindSection(std::string_view name) const;
  // Indexes the next few headers, or notes that there are none left.
  void IndexMoreSections() const;
  // Makes the table large enough for `sections` sections.
  void ReserveTable(std::size_t sections) const;
  // The place of the section named `name` (hash `hash`) in the table, or the
  // free place where it would go.
  std::size_t PlaceOf(std::string_view name, std::uint32_t hash) const;
  // Registers a first occurrence, whose name has the hash `hash`, in a table
  // with room for it; false when the name was seen already.
  bool AddSection(std::string_view name, std::uint32_t hash, std::size_t begin) const;

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  FileBytes bytes_;
  FileText file_;                          // of bytes_
  mutable std::vector<Section> sections_;  // first occurrences, in file order
  // Open-addressing table over sections_: the name's hash and i + 1 for
  // sections_[i], or 0 for a free place.
  struct Place {
    std::uint32_t hash = 0;
    std::uint32_t section = 0;
  };
  mutable std::vector<Place> table_;
  // How far the headers have been indexed.
  struct Scan {
    std::size_t next = 0;      // where to look for the next '['
    std::size_t open = kNone;  // the section whose end is the next header
    std::size_t nextLf = 0;    // the first LF after the last '[' seen
    bool seenHeader = false;
    bool done = false;  // every header is indexed
  };
  mutable Scan scan_;
  // Size section name -> sorted numbers of its slot sections; built on first use.
  mutable std::unique_ptr<NameMap<std::vector<std::int64_t>>> slotNumbers_;
};

}  // namespace rugo
