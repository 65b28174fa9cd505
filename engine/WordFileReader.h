// What the phrase composer reads a word file through: named values, and
// which slots have sections.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rugo {

// Reads named values of a word file. Texts in and out are UTF-8.
class WordFileReader {
 public:
  virtual ~WordFileReader() = default;

  // The value of `key` in `section`, or `defaultValue` when the file, the
  // section or the key does not exist. At most 2047 characters long (see CutToUnits).
  virtual std::string ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const = 0;

  // ReadString with an empty default, converted by StrToIntDef with
  // `defaultValue`.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;

  // The first slot number in `from` ... `last` whose section "size.slot"
  // exists, or last + 1 when none does. A reader that cannot tell answers
  // `from`. Lets the composer pass over runs of slots that have no section
  // without asking for each of them.
  virtual std::int64_t NextSlotSection(std::string_view size, std::int64_t from,
                                       std::int64_t last) const;
};

}  // namespace rugo
