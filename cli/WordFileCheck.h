// Finds the mistakes in a word file that make phrases come out other than
// its author meant: the program itself falls back to defaults silently.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileSystem.h"

namespace rugo {

struct Finding {
  std::size_t line;     // 1-based
  std::string message;  // short, English, UTF-8
};

// What the checks take the program to read: `value` is what the program's
// read of `key` in `section` gives (UTF-8), nullopt for its default. Names
// are UTF-8, spelt as in the file.
using AssumedRead = std::function<void(std::string_view section, std::string_view key,
                                       const std::optional<std::string>& value)>;

// Reads a word file's bytes as the program would and reports its findings in
// line order, once the whole file is checked: sizes without a name, slot
// counts that are absent, not numbers, zero or negative, counts that fall
// back to their defaults, fragment counts that do not match the fragments
// present, keys and sections that are never read, repeated sections and
// keys, values cut at the length limit, fragments whose outer blanks are
// stripped, fragments and size names holding characters that the program
// shows as boxes or that reorder the text, fragments, size names, section
// and key names cut short by a NUL, lone CRs that split a line of a file of
// LF ends; and the damage an encoding did: UTF-8 read as Windows-1251,
// UTF-16 without its byte-order mark, UTF-32, lone surrogates and an odd
// last byte of UTF-16. Lines are numbered as grep -n numbers them. Of each
// kind of finding the first 50 in line order are reported, then one
// "... and N more like this" at the end. Takes time linear in the file and
// memory bounded by its outline, on the calling thread. `assumed`, when given, is told every value
// that the checks rely on.
void CheckWordFile(FileBytes bytes, const std::function<void(const Finding&)>& report,
                   const AssumedRead& assumed = nullptr);

// The findings of CheckWordFile, in line order.
std::vector<Finding> CheckWordFile(std::string_view bytes);

}  // namespace rugo
