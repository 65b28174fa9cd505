// A compiled GNU message catalogue (.mo) read from its bytes: rugo.exe
// carries its Russian one, as Windows has no gettext.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace rugo {

class MessageCatalogue {
 public:
  // `bytes` must outlive the catalogue. Bytes that are no catalogue (wrong
  // magic number, tables outside the bytes) give an empty catalogue.
  explicit MessageCatalogue(std::span<const unsigned char> bytes);

  // The translation of `original`, or nullptr when there is none. The texts
  // point into the bytes, each ended by a zero byte.
  const char* Find(std::string_view original) const;

 private:
  std::uint32_t Word(std::size_t at) const;
  // The string that table entry `entry` at `table` describes; empty when it
  // lies outside the bytes.
  std::string_view Text(std::size_t table, std::uint32_t entry) const;

  std::span<const unsigned char> bytes_;
  bool bigEndian_ = false;
  std::uint32_t count_ = 0;
  std::uint32_t originals_ = 0;
  std::uint32_t translations_ = 0;
};

}  // namespace rugo
