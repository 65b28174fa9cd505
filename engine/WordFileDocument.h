// One word file's text, and its outline for look-ups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileSystem.h"
#include "engine/SectionOutline.h"
#include "engine/TextEncoding.h"
#include "engine/WordFileRules.h"

namespace rugo {

// A word file's text and its outline. Look-ups extend the outline as far as
// they need: not thread-safe.
class WordFileDocument {
 public:
  // Takes a file's bytes; any bytes at all are accepted.
  explicit WordFileDocument(FileBytes bytes);
  explicit WordFileDocument(std::string_view bytes) : WordFileDocument(FileBytes(bytes)) {}
  WordFileDocument(const WordFileDocument&) = delete;
  WordFileDocument& operator=(const WordFileDocument&) = delete;

  // The value of `key` in the section that counts for `section` (both UTF-8,
  // trimmed and matched as NamesEqual says), UTF-8, as a read returns it;
  // nullopt when the section, the key or its '=' is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // The value of a key line as Find returns it, in the file's encoding.
  std::string_view Returned(const WordFileLine& keyLine) const;

  // The first j in from ... last for which a section "size.j" exists (j
  // written in decimal as the composer writes it), or last + 1.
  std::int64_t NextSlotSection(std::string_view size, std::int64_t from, std::int64_t last) const;

  // The file's bytes as they were read, for ReadWholeFile to compare with and
  // to read over when the file is read again; the document is of no use once
  // they have been read over. Empty for a UTF-16 file, which is held
  // converted.
  FileBytes& BytesToReread() { return file_.Bytes() != nullptr ? *file_.Bytes() : none_; }

  TextEncoding Encoding() const { return file_.Encoding(); }
  const Utf16Damage& Damage() const { return file_.Damage(); }
  std::string_view Text() const { return file_.Text(); }
  const SectionOutline& Sections() const { return sections_; }

 private:
  // The section that counts for `name` (trimmed, in the file's encoding).
  std::optional<SectionOutline::Section> SectionNamed(std::string_view name) const;
  // A requested name in the file's own encoding; nullopt when it cannot occur.
  std::optional<std::string> InFileEncoding(std::string_view name) const;

  FileText file_;
  SectionOutline sections_;  // of file_
  // The slot sections of the size asked for last, as NextSlotSection found
  // them: the composer asks of one size again and again.
  mutable std::optional<std::string> slotsOf_;
  mutable std::vector<SectionOutline::SlotSection> slots_;
  FileBytes none_;
};

}  // namespace rugo
