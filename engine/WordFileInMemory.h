// A word file's bytes held in memory, and read as TIniFile reads a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/FileSystem.h"
#include "engine/WordFileDocument.h"
#include "engine/WordFileReader.h"

namespace rugo {

// A reader of a word file's bytes held in memory: the file as it was read,
// which no later change can reach, and no look at a file before each read.
// Reads answer as TIniFile's do.
class WordFileInMemory final : public WordFileReader {
 public:
  explicit WordFileInMemory(FileBytes bytes) : document_(std::move(bytes)) {}

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override {
    return document_.Find(section, key).value_or(std::string(defaultValue));
  }
  std::int64_t NextSlotSection(std::string_view size, std::int64_t from,
                               std::int64_t last) const override {
    return document_.NextSlotSection(size, from, last);
  }

 private:
  WordFileDocument document_;
};

}  // namespace rugo
