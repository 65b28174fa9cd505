// Whole numbers typed on rugo's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rugo {

// The value of option `option` as typed, `typed`: an optional '+' or '-'
// and decimal digits only (leading zeros are fine: 010 is ten), in
// `least` ... `most`. Otherwise nullopt, and `error` receives one line that
// quotes what was typed and says what is wrong with it.
std::optional<std::int64_t> DecimalOption(std::string_view option, std::string_view typed,
                                          std::int64_t least, std::int64_t most,
                                          std::string& error);

}  // namespace rugo
