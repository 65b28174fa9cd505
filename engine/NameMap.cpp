#include "engine/NameMap.h"

#include <cstdint>
#include <cstring>

namespace rugo {
namespace {

constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;  // bit 7 of each byte

// The eight bytes of `word` with ASCII capitals made lower case: bit 7 of a
// byte's lower seven bits plus 0x80 - 'A' is set from 'A' on, plus
// 0x80 - 'Z' - 1 from past 'Z' on; neither sum carries into the next byte.
std::uint64_t LowerAscii8(std::uint64_t word) {
  const std::uint64_t low7 = word & ~kHigh;
  const std::uint64_t fromA = low7 + (0x80 - 'A') * kEachByte;
  const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kEachByte;
  const std::uint64_t capitals = fromA & ~pastZ & ~word & kHigh;
  return word | (capitals >> 2);  // bit 5 of each capital
}

std::uint64_t Mix(std::uint64_t hash) {
  hash *= 0x9E3779B97F4A7C15ull;
  return hash ^ (hash >> 32);  // each word's high bits on into the next product's low ones
}

}  // namespace

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::size_t NameHash(std::string_view name) {
  // Eight bytes at a time: byte by byte (FNV-1a), hashing the names of a
  // 100 MB file of 310,000 sections took 72 million instructions, a quarter
  // of one phrase of rugo.
  std::uint64_t hash = name.size();
  const char* p = name.data();
  std::size_t left = name.size();
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    hash = Mix(hash ^ LowerAscii8(word));
  }
  if (left != 0) {
    // The last bytes: from the last eight of the name when it has eight,
    // shifted down to those not yet taken, rather than a copy of a length
    // the compiler cannot know.
    std::uint64_t word = 0;
    if (name.size() >= 8) {
      std::memcpy(&word, name.data() + name.size() - 8, sizeof word);
      word >>= 8 * (8 - left);
    } else {
      for (std::size_t i = 0; i < left; ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
      }
    }
    hash = Mix(hash ^ LowerAscii8(word));
  }
  // Every bit of the last word into the low 32, which the outline's table
  // keeps.
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ull;
  hash ^= hash >> 32;
  return static_cast<std::size_t>(hash);
}

}  // namespace rugo
