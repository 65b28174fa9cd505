// Conversions between the UTF-8 text the program holds and the UTF-16 text
// that Windows calls take. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace rugo {

// The UTF-16 form of a UTF-8 text; an ill-formed sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

// The UTF-8 form of a UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace rugo
