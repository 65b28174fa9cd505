// A second, deliberately plain reading of a word file's text, line by line,
// for the fuzz targets to hold the real reader to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TextEncoding.h"

namespace rugo::fuzz {

// The value the reader must return for `section` / `key` (both already in the
// file's encoding), or nullopt for the default.
std::optional<std::string> ReferenceFind(std::string_view text, TextEncoding encoding,
                                         std::string_view section, std::string_view key);

// Every section and key name in the text, for queries that hit.
std::vector<std::string> NamesIn(std::string_view text);

}  // namespace rugo::fuzz
