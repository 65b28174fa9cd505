// Names and typed values in rugo's messages, written so that no control
// character or line break reaches the terminal and every one-line format
// stays one line.
#pragma once

#include <string>
#include <string_view>

namespace rugo {

// `text` in single quotes as a shell would take it back: a quote inside is
// written '\'', and control characters and bytes that are not UTF-8 are
// written in $'...' escapes ('a'$'\n''b'). Valid UTF-8 is kept as it is.
std::string Quoted(std::string_view text);

// `text` itself when it is not empty and holds only letters, digits, other
// printable non-ASCII characters and % + , - . / : = @ _; otherwise Quoted.
// For file names at the start of FILE:LINE: lines, which editors read.
std::string QuotedIfNeeded(std::string_view text);

// `text` with control characters and bytes that are not UTF-8 written as C
// escapes (\t, \n, \033, \302\233); everything else, backslashes included,
// kept as it is.
std::string WithoutControls(std::string_view text);

}  // namespace rugo
