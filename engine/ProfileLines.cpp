#include "engine/ProfileLines.h"

namespace rugo {
std::size_t NameHash(std::string_view name) {
  // FNV-1a over the lower-cased bytes.
  std::size_t hash = 14695981039346656037ull;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(LowerAscii(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace rugo
