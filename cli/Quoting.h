// Names and typed values in rugo's messages, and phrases bound for a
// terminal, written so that no control character, line break or
// bidirectional control reaches the terminal and every one-line format stays
// one line. "Control characters" below are all of these: C0 and C1
// controls, DEL, U+202A ... U+202E, U+2066 ... U+2069, U+2028 and U+2029.
#pragma once

#include <string>
#include <string_view>

namespace rugo {

// True for the control characters above: what must not reach a terminal as
// it is, and what the program shows as a box or lets reorder the text.
constexpr bool IsControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

// `text` in single quotes as a shell would take it back: a quote inside is
// written '\'', and control characters and bytes that are not UTF-8 are
// written in $'...' escapes ('a'$'\n''b'). Valid UTF-8 is kept as it is.
std::string Quoted(std::string_view text);

// `text` itself when it is not empty and holds only letters, digits, other
// printable non-ASCII characters and % + , - . / : = @ _; otherwise Quoted.
// For file names at the start of FILE:LINE: lines, which editors read.
std::string QuotedIfNeeded(std::string_view text);

// `text` with control characters and bytes that are not UTF-8 written as C
// escapes, byte by byte (\t, \n, \033, \302\233, \342\200\256); everything
// else, backslashes included, kept as it is.
std::string WithoutControls(std::string_view text);

// A phrase as a terminal shows it: as WithoutControls, but with tabs kept.
std::string PhraseForTerminal(std::string_view phrase);

}  // namespace rugo
