// The check's findings about the text itself rather than its sections: an
// encoding that is not what the file's author meant, and characters that
// the program does not show as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/CheckFindings.h"
#include "engine/TextEncoding.h"

namespace rugo {

// Reports UTF-8 in a text read as Windows-1251, where its letters come out
// garbled: a UTF-8 file read so because of a few bytes that are not UTF-8,
// or else each line that is UTF-8 among Windows-1251 ones.
void CheckCp1251Text(std::string_view text, FindingLog& log);

// Reports a text read as UTF-8 that looks like UTF-16 without its
// byte-order mark; true then, when nothing else is worth checking.
bool CheckUtf16WithoutMark(std::string_view text, FindingLog& log);

// Reports a file that looks like UTF-32, with its byte-order mark or
// without, which the program reads as something else with NULs among its
// characters (its text, held in `encoding`); true then, when nothing else
// is worth checking.
bool CheckUtf32(std::string_view text, TextEncoding encoding, FindingLog& log);

// Reports each line, as grep -n counts lines, that a lone CR splits in two:
// the program takes any run of CR and LF bytes for a line end, an editor of
// a file of LF or CRLF ends shows a CR alone as no line end. In a file of
// CR ends alone, which holds no LF, there is nothing to report.
void CheckLoneCrs(std::string_view text, FindingLog& log);

// Reports what the conversion of a UTF-16 file changed: each line holding
// a lone surrogate, read as U+FFFD, and an odd last byte, dropped.
void CheckUtf16Damage(std::string_view text, const Utf16Damage& damage, FindingLog& log);

// The first character of `value` (held in `encoding`) that the program does
// not show as it is: C0 controls but the tab, DEL and the C1 controls, which
// it shows as boxes, the direction controls U+202A ... U+202E and U+2066 ...
// U+2069, which reorder the text around them, and the line and paragraph
// separators U+2028 and U+2029. Nullopt when there is none.
std::optional<char32_t> FirstUnshown(std::string_view value, TextEncoding encoding);

// What the program does with `c`, as FirstUnshown found it in the value
// that `what` names: "fragment 3 holds the control character U+001B: the
// program shows it as a box".
std::string UnshownMessage(const std::string& what, char32_t c);

}  // namespace rugo
