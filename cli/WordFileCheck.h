// Finds the mistakes in a word file that make phrases come out other than
// its author meant: the program itself falls back to defaults silently.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rugo {

struct Finding {
  std::size_t line;     // 1-based
  std::string message;  // short, English, UTF-8
};

// Reads a word file's bytes as the program would and reports, in line order:
// sizes without a name, slot counts that are absent, not numbers, zero or
// negative, counts that fall back to their defaults, fragment counts that do
// not match the fragments present, keys and sections that are never read,
// repeated sections and keys, values cut at the length limit and fragments
// whose outer blanks are stripped.
std::vector<Finding> CheckWordFile(std::string_view bytes);

}  // namespace rugo
