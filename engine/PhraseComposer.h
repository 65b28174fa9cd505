// Size names and phrases made from a word file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/RandomSource.h"
#include "engine/WordFileReader.h"

namespace rugo {

// The longest size list: more entries than a size selector can usefully
// offer, and few enough that a mistyped count cannot exhaust memory.
constexpr std::int64_t kMaxSizeNames = 65536;

// Names of sizes 1 ... N for the size selector, N being `count` of section
// `config` (read again before each name), at most kMaxSizeNames of them. A
// size without `name` gives "".
std::vector<std::string> LoadSizeNames(const WordFileReader& reader);

// One phrase of size `sizeNumber` (0 when no size is selected): for slot
// i = 1 ... `count` of section "k" (read again before each slot), the
// fragment count n = `count` of section "k.i" (default 1), then the fragment
// key RandomIndex(n) + 1 of that section, appended with nothing between.
// A run of slots without sections of their own (each one empty fragment and
// one draw) is passed over at once, so any count ends quickly.
std::string ComposePhrase(const WordFileReader& reader, std::int32_t sizeNumber,
                          RandomSource& random);

}  // namespace rugo
