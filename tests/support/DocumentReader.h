// A word file's bytes read in memory, by the same rules as a file on disk but
// without looking at a file before each read. For tests of what is made of
// the values, where tens of thousands of reads would each cost a look at the
// file (about a millisecond under Wine).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/WordFileDocument.h"
#include "engine/WordFileReader.h"

namespace rugo::test {

class DocumentReader final : public WordFileReader {
 public:
  explicit DocumentReader(std::string_view bytes) : document_(bytes) {}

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

}  // namespace rugo::test
