// Section and key names compared as the reader compares them, and the map
// and the hash that agree with that comparison.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace rugo {

constexpr char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// NamesEqual for names of the same length that differ somewhere.
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

// Equality of names: ASCII letters A-Z match their lower case, every other
// byte must be equal. Inline, as the checker asks it of every key line; a
// name of another length costs one comparison.
inline bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Names spelt alike, as the repeats of a header are, need no letter by
  // letter comparison.
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  return NamesEqualIgnoringCase(a, b);
}

// A hash that agrees with NamesEqual.
std::size_t NameHash(std::string_view name);

// A map keyed by section or key names, matched as NamesEqual says. The keys
// are views: what they point into must outlive the map.
struct NameHasher {
  std::size_t operator()(std::string_view s) const { return NameHash(s); }
};
struct NameEquals {
  bool operator()(std::string_view a, std::string_view b) const { return NamesEqual(a, b); }
};
template <class Value>
using NameMap = std::unordered_map<std::string_view, Value, NameHasher, NameEquals>;

}  // namespace rugo
