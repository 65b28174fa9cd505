// A second statement of how a word file reads, written apart from the engine
// and sharing none of its code, for the tests and the fuzz targets to hold
// the engine to. Plain rather than quick: the file is decoded and split into
// lines once, and every look-up walks its sections and lines from the top.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rugo::fuzz {

class ReferenceReader {
 public:
  // A word file's bytes; any bytes at all.
  explicit ReferenceReader(std::string_view bytes);

  // What a read of `key` in `section` (both UTF-8, as a caller passes them)
  // returns, in UTF-8; nullopt when the read gives its default.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Every section name and key name of the file, spelt as a caller asks for
  // it, for look-ups that hit.
  std::vector<std::string> Names() const;

 private:
  enum class Encoding { Utf8, Windows1251, Utf16 };
  struct KeyLine {
    std::u32string_view name;
    std::optional<std::u32string_view> value;  // nullopt for a line without '='
  };
  struct Section {
    std::u32string_view name;
    std::vector<KeyLine> keys;  // in file order
  };

  // How many of the units that a value is cut to a character takes.
  std::size_t UnitsOf(char32_t c) const;

  Encoding encoding_ = Encoding::Utf8;
  std::u32string text_;            // the file's characters, without a byte-order mark
  std::vector<Section> sections_;  // in file order; views into text_
};

}  // namespace rugo::fuzz
