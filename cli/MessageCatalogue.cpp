/*
 * Looks up translations in a compiled catalogue in place, copying no text. The constructor settles
 * the byte order and finds the two tables; Find halves its way through the sorted originals and
 * returns the translation at the same index. Word and Text check what they read against the end of
 * the bytes.
 */
#include "cli/MessageCatalogue.h"

namespace rugo {
namespace {

constexpr std::uint32_t kMagic = 0x950412DE;

}  // namespace

MessageCatalogue::MessageCatalogue(std::span<const unsigned char> bytes) : bytes_(bytes) {
  if (bytes_.size() < 20) return;
  // Tried low byte first; a file that begins 95 04 12 DE matches only on the second try.
  if (Word(0) != kMagic) {
    bigEndian_ = true;
    if (Word(0) != kMagic) return;
  }
  const std::uint32_t count = Word(8);
  originals_ = Word(12);
  translations_ = Word(16);
  const auto fits = [&](std::uint64_t table) {
    // Summed in 64 bits: in 32, a count of 0x20000000 times 8 would wrap to 0 and pass.
    return table + std::uint64_t{count} * 8 <= bytes_.size();
  };
  if (fits(originals_) && fits(translations_)) count_ = count;
}

std::uint32_t MessageCatalogue::Word(std::size_t at) const {
  if (at + 4 > bytes_.size()) return 0;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint32_t byte = bytes_[at + (bigEndian_ ? i : 3 - i)];
    value = value << 8 | byte;
  }
  return value;
}

std::string_view MessageCatalogue::Text(std::size_t table, std::uint32_t entry) const {
  const std::uint64_t length = Word(table + std::size_t{entry} * 8);
  const std::uint64_t offset = Word(table + std::size_t{entry} * 8 + 4);
  // The text and the zero byte after it.
  if (offset + length >= bytes_.size() || bytes_[offset + length] != 0) return {};
  return {reinterpret_cast<const char*>(bytes_.data() + offset), static_cast<std::size_t>(length)};
}

const char* MessageCatalogue::Find(std::string_view original) const {
  // msgfmt sorts the originals by their bytes.
  std::uint32_t low = 0;
  std::uint32_t high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const std::string_view here = Text(originals_, middle);
    const int order = here.compare(original);
    if (order == 0) {
      const std::string_view translation = Text(translations_, middle);
      // An empty translation, or one that Text rejected, counts as none, so Tr falls back to
      // English.
      return translation.empty() ? nullptr : translation.data();
    }
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

}  // namespace rugo
