// One version of a word file: its bytes held in memory, and its table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/TextEncoding.h"
#include "engine/WordFileReader.h"
#include "engine/WordFileTable.h"

namespace rugo {

// A word file's bytes as they were read, which no later change can reach,
// parsed once. Reads answer as TIniFile's do, with no look at a file.
class WordFileInMemory final : public WordFileReader {
 public:
  // Takes a file's bytes; any bytes at all are accepted.
  explicit WordFileInMemory(FileBytes bytes);
  explicit WordFileInMemory(std::string_view bytes) : WordFileInMemory(FileBytes(bytes)) {}
  WordFileInMemory(const WordFileInMemory&) = delete;
  WordFileInMemory& operator=(const WordFileInMemory&) = delete;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override;
  std::int64_t NextSlotSection(std::string_view size, std::int64_t from,
                               std::int64_t last) const override;

  // The value of `key` in the section that counts for `section` (both UTF-8,
  // trimmed and matched as NamesEqual says), UTF-8, as a read returns it;
  // nullopt when the section, the key or its '=' is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // The value of a key line as Find returns it, in the file's encoding.
  std::string_view Returned(const WordFileTable::Key& key) const;

  // The file's bytes as they were read, for ReadWholeFile to compare with and
  // to read over when the file is read again; this version is of no use once
  // they have been read over. nullptr for a UTF-16 file, which is held
  // converted.
  FileBytes* BytesToReread() { return file_.Bytes(); }

  TextEncoding Encoding() const { return file_.Encoding(); }
  const Utf16Damage& Damage() const { return file_.Damage(); }
  std::string_view Text() const { return file_.Text(); }
  const WordFileTable& Table() const { return table_; }

 private:
  // A name asked for in the file's own encoding; nullopt when it cannot occur.
  std::optional<std::string> InFileEncoding(std::string_view name) const;

  FileText file_;
  WordFileTable table_;  // of file_
};

}  // namespace rugo
