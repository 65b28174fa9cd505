/*
 * Answers look-ups in a word file held in memory. Requested names are put into the file's
 * encoding, looked up in the table built at construction, and the value found is turned into
 * UTF-8. Slot queries go straight to the table.
 */
#include "engine/WordFileInMemory.h"

#include <algorithm>

#include "engine/WordFileRules.h"

namespace rugo {

// The table is built from a view of file_'s text, so file_ must stay declared before table_.
WordFileInMemory::WordFileInMemory(FileBytes bytes)
    : file_(std::move(bytes)), table_(file_.Text()) {}

std::optional<std::string> WordFileInMemory::InFileEncoding(std::string_view name) const {
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return c >= 0; });
  // ASCII bytes are the same in both encodings, and UTF-16 files are held as UTF-8, so only
  // non-ASCII names for Windows-1251 files need converting.
  if (file_.Encoding() != TextEncoding::Cp1251 || ascii) return std::string(name);
  return Utf8ToCp1251(name);
}

std::string_view WordFileInMemory::Returned(const WordFileTable::Key& key) const {
  return ReturnedValue(key.value, file_.Encoding());
}

std::optional<std::string> WordFileInMemory::Find(std::string_view section,
                                                  std::string_view key) const {
  const auto sectionName = InFileEncoding(TrimBlanks(section));
  const auto keyName = InFileEncoding(TrimBlanks(key));
  if (!sectionName || !keyName) return std::nullopt;
  const auto found = table_.FindSection(*sectionName);
  if (!found) return std::nullopt;
  const auto line = table_.FindKey(*found, *keyName);
  if (!line) return std::nullopt;
  const WordFileTable::Key keyLine = table_.KeyAt(*line);
  if (!keyLine.hasValue) return std::nullopt;
  return ToUtf8(Returned(keyLine), file_.Encoding());
}

std::string WordFileInMemory::ReadString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) const {
  // The default stands in only for nullopt: a value found empty is returned empty.
  return Find(section, key).value_or(std::string(defaultValue));
}

std::int64_t WordFileInMemory::NextSlotSection(std::string_view size, std::int64_t from,
                                               std::int64_t last) const {
  return table_.NextSlotSection(size, from, last);
}

}  // namespace rugo
