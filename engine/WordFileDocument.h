// One word file's text, parsed for look-ups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/NameMap.h"
#include "engine/TextEncoding.h"
#include "engine/WordFileOutline.h"

namespace rugo {

// The longest value, in the file's units, that a read returns.
constexpr std::size_t kMaxValueUnits = 2047;

// Removes one pair of matching outer quotes ('"' or '\'') from a value of at
// least two bytes; any other value is returned as it is.
std::string_view StripQuotes(std::string_view value);

// A word file's text and its outline. Look-ups extend the outline as far as
// they need: not thread-safe.
class WordFileDocument {
 public:
  // Takes a file's bytes; any bytes at all are accepted.
  explicit WordFileDocument(FileBytes bytes);
  explicit WordFileDocument(std::string_view bytes) : WordFileDocument(FileBytes(bytes)) {}
  WordFileDocument(const WordFileDocument&) = delete;
  WordFileDocument& operator=(const WordFileDocument&) = delete;

  // The value of `key` in the first section named `section` (both trimmed and
  // matched as NamesEqual says), UTF-8, unquoted and cut to kMaxValueUnits;
  // nullopt when the section, the key or its '=' is missing. The first of
  // repeated keys counts.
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
  std::string_view Text() const { return file_.Text(); }
  const WordFileOutline& Outline() const { return outline_; }

 private:
  // A requested name in the file's own encoding; nullopt when it cannot occur.
  std::optional<std::string> InFileEncoding(std::string_view name) const;

  FileText file_;
  WordFileOutline outline_;  // of file_
  FileBytes none_;
};

}  // namespace rugo
