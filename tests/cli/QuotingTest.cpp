// What of a name or a phrase reaches the terminal as it is, and what is
// escaped.
#include <gtest/gtest.h>

#include <string>

#include "cli/Quoting.h"

namespace rugo {
namespace {

TEST(Quoting, EscapesControlsBidirectionalControlsAndSeparators) {
  struct Case {
    const char* what;
    std::string text;
    std::string escaped;  // as WithoutControls writes it
  };
  const Case cases[] = {
      {"C0",
       "a\x01"
       "b\x1b[2J\n\r",
       "a\\001b\\033[2J\\n\\r"},
      {"tab", "a\tb", "a\\tb"},
      {"DEL", "a\x7f", "a\\177"},
      {"C1: U+0080, CSI U+009B, U+009F",
       "\xC2\x80\xC2\x9B"
       "2J\xC2\x9F",
       "\\302\\200\\302\\2332J\\302\\237"},
      {"the line and paragraph separators",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "a\\342\\200\\250b\\342\\200\\251"},
      {"embeddings and overrides U+202A ... U+202E", "\xE2\x80\xAA\xE2\x80\xAE",
       "\\342\\200\\252\\342\\200\\256"},
      {"isolates U+2066 ... U+2069", "\xE2\x81\xA6x\xE2\x81\xA9",
       "\\342\\201\\246x\\342\\201\\251"},
      {"bytes that are not UTF-8", "\xFF\xE2\x80", "\\377\\342\\200"},
      // Their neighbours are printable and stay as they are.
      {"U+00A0, U+00A9", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},
      {"U+2027, U+202F", "\xE2\x80\xA7\xE2\x80\xAF", "\xE2\x80\xA7\xE2\x80\xAF"},
      {"U+2065, U+206A", "\xE2\x81\xA5\xE2\x81\xAA", "\xE2\x81\xA5\xE2\x81\xAA"},
      {"Cyrillic, a backslash", "\xD0\x96\\033", "\xD0\x96\\033"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WithoutControls(c.text), c.escaped);
    // A phrase on a terminal: the same, but a tab is a tab.
    std::string phrase = c.escaped;
    for (std::size_t at; (at = phrase.find("\\t")) != std::string::npos;)
      phrase.replace(at, 2, "\t");
    EXPECT_EQ(PhraseForTerminal(c.text), phrase);
  }
}

TEST(Quoting, QuotesAsAShellTakesItBack) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"my words.ini", "'my words.ini'"},
      {"it's", "'it'\\''s'"},
      {"a\nb", "'a'$'\\n''b'"},
      {"x\xE2\x80\xAEy", "'x'$'\\342\\200\\256''y'"},
      {"\xC2\x9B"
       "2J",
       "''$'\\302\\233''2J'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quoted(c.text), c.quoted);
  }
  EXPECT_EQ(QuotedIfNeeded("dir/words.ini"), "dir/words.ini");
  EXPECT_EQ(QuotedIfNeeded("w\xE2\x80\xA8.ini"), "'w'$'\\342\\200\\250''.ini'");
}

}  // namespace
}  // namespace rugo
