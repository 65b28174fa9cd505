// A word file held in memory as rugo read it: from standard input
// (--file -) or from its path, once per run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/IniFile.h"
#include "engine/WordFileDocument.h"

namespace rugo {

// Everything on standard input up to its end, or nullopt with the reason in
// `whyNot` ("Bad file descriptor" when it is closed).
std::optional<FileBytes> ReadStandardInput(std::string& whyNot);

// A reader of a word file's bytes held in memory: the file as it was read,
// which no later change can reach. Reads answer as TIniFile's do.
class WordFileInMemory final : public WordFileReader {
 public:
  explicit WordFileInMemory(FileBytes bytes) : document_(std::move(bytes)) {}

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override;
  std::int64_t NextSlotSection(std::string_view size, std::int64_t from,
                               std::int64_t last) const override;

 private:
  WordFileDocument document_;
};

}  // namespace rugo
