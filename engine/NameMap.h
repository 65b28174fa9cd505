// A map keyed by section or key names, matched as NamesEqual says.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "engine/WordFileRules.h"

namespace rugo {

struct NameHasher {
  std::size_t operator()(std::string_view s) const { return NameHash(s); }
};
struct NameEquals {
  bool operator()(std::string_view a, std::string_view b) const { return NamesEqual(a, b); }
};
// The keys are views: what they point into must outlive the map.
template <class Value>
using NameMap = std::unordered_map<std::string_view, Value, NameHasher, NameEquals>;

}  // namespace rugo
