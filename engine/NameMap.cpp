#include "engine/NameMap.h"

#include <cstdint>

namespace rugo {
std::size_t NameHash(std::string_view name) {
  // 64-bit FNV-1a over the lower-cased bytes, on 32-bit systems too.
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(LowerAscii(c));
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

}  // namespace rugo
