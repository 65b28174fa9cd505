#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "engine/TextEncoding.h"
#include "engine/WordFileRules.h"

#ifdef _WIN32
#include <windows.h>

#include "engine/WideText.h"
#else
#include <iconv.h>
#endif

namespace rugo {
namespace {

#ifdef _WIN32
// Windows' own converter's answer for one Windows-1251 byte; U+FFFD where it
// has none. It gives the one byte that Windows-1251 leaves undefined a C1
// control code of the same number, which stands for no character either.
std::string SystemCp1251(unsigned char byte) {
  const char in[1] = {static_cast<char>(byte)};
  wchar_t out[2] = {};
  const int length = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, in, 1, out, 2);
  if (length <= 0 || (out[0] >= 0x80 && out[0] <= 0x9F)) return "\xEF\xBF\xBD";
  return Utf8FromWide(std::wstring_view(out, static_cast<std::size_t>(length)));
}
#else
// glibc's converter's answer for one Windows-1251 byte; U+FFFD where it has
// none.
std::string SystemCp1251(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  // iconv_open says it failed with (iconv_t)-1.
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));  // NOLINT(performance-no-int-to-ptr)
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof out;
  const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return "\xEF\xBF\xBD";
  return std::string(out, sizeof out - outLeft);
}
#endif

TEST(TextEncoding, Cp1251AgreesWithTheSystemsConverterOnEveryByte) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    const std::string expected = SystemCp1251(static_cast<unsigned char>(b));
    EXPECT_EQ(Cp1251ToUtf8(byte), expected);
    if (b != 0x98) {
      EXPECT_EQ(Utf8ToCp1251(expected), byte);
    }
  }
  EXPECT_EQ(Utf8ToCp1251("\xEF\xBF\xBD"), std::nullopt);
  EXPECT_EQ(Utf8ToCp1251("\xE4\xB8\xAD"), std::nullopt);  // a CJK character
}

TEST(TextEncoding, DecidesEachFileByItsBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::string text;
  };
  const Case cases[] = {
      {"plain ASCII", "a=b", TextEncoding::Utf8, "a=b"},
      {"valid UTF-8", "a=\xD0\xBC\xD0\xB0\xD1\x82", TextEncoding::Utf8,
       "a=\xD0\xBC\xD0\xB0\xD1\x82"},
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "a=b",
       TextEncoding::Utf8, "a=b"},
      {"Windows-1251", "a=\xEC\xE0\xF2", TextEncoding::Cp1251, "a=\xEC\xE0\xF2"},
      {"overlong UTF-8 is not UTF-8", "a=\xC0\xAF", TextEncoding::Cp1251, "a=\xC0\xAF"},
      {"UTF-8 surrogate is not UTF-8", "\xED\xA0\x80", TextEncoding::Cp1251, "\xED\xA0\x80"},
      {"overlong three-byte form is not UTF-8", "a=\xE0\x80\x80", TextEncoding::Cp1251,
       "a=\xE0\x80\x80"},
      {"overlong four-byte form is not UTF-8", "a=\xF0\x80\x80\x80", TextEncoding::Cp1251,
       "a=\xF0\x80\x80\x80"},
      {"above U+10FFFF is not UTF-8", "a=\xF4\x90\x80\x80", TextEncoding::Cp1251,
       "a=\xF4\x90\x80\x80"},
      {"U+10FFFF is UTF-8", "a=\xF4\x8F\xBF\xBF", TextEncoding::Utf8, "a=\xF4\x8F\xBF\xBF"},
      {"UTF-16 LE",
       std::string("\xFF\xFE"
                   "a\0=\0\x3C\x04",
                   8),
       TextEncoding::Utf16, "a=\xD0\xBC"},
      {"UTF-16 BE", std::string("\xFE\xFF\0a\0=\x04\x3C", 8), TextEncoding::Utf16, "a=\xD0\xBC"},
      {"UTF-16 pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), TextEncoding::Utf16,
       "\xF0\x9F\x98\x80"},
      {"UTF-16 lone surrogate, odd byte", std::string("\xFF\xFE\x00\xD8x", 5), TextEncoding::Utf16,
       "\xEF\xBF\xBD"},
      {"empty", "", TextEncoding::Utf8, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FileText file{FileBytes(c.bytes)};
    EXPECT_EQ(file.Encoding(), c.encoding);
    EXPECT_EQ(file.Text(), c.text);
  }
}

// A UTF-16 file's text converted unit by unit: pairs of surrogates make one
// character, any other surrogate U+FFFD, an odd last byte nothing.
std::string PlainUtf16ToUtf8(std::string_view bytes) {
  const bool big = bytes[0] == '\xFE';
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 + 2 * i]);
    const auto b = static_cast<unsigned char>(bytes[3 + 2 * i]);
    return big ? (a << 8 | b) : (b << 8 | a);
  };
  const std::size_t units = (bytes.size() - 2) / 2;
  std::string text;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      text += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      text += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
               static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return text;
}

TEST(TextEncoding, Utf16ConversionsAgreeWithThePlainOne) {
  // Runs of ASCII, two-byte and longer characters, mixed within blocks of
  // eight units and across them, at the edges of each length, with
  // surrogates paired and not, in both byte orders.
  const char16_t alphabet[] = {u'a',  u' ',  u'=',   0x7F,   0x80,   0x430,  0x44F,
                               0x7FF, 0x800, 0x20AC, 0xFFFF, 0xD83D, 0xDE00, 0xDBFF};
  std::mt19937 random(16);
  for (int i = 0; i < 20000; ++i) {
    const bool big = random() % 2 == 0;
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    const std::size_t units = random() % 80;
    // Mostly a few kinds of unit, as a text has, now and then any.
    const std::size_t kinds = 1 + random() % 4;
    const std::size_t first = random() % std::size(alphabet);
    for (std::size_t u = 0; u < units; ++u) {
      const char16_t c = random() % 16 == 0
                             ? alphabet[random() % std::size(alphabet)]
                             : alphabet[(first + random() % kinds) % std::size(alphabet)];
      const char high = static_cast<char>(c >> 8);
      const char low = static_cast<char>(c & 0xFF);
      bytes += big ? std::string{high, low} : std::string{low, high};
    }
    if (random() % 10 == 0) bytes += 'x';
    const std::string expected = PlainUtf16ToUtf8(bytes);
    ASSERT_EQ(FileText(FileBytes(bytes)).Text(), expected) << testing::PrintToString(bytes);
  }
}

TEST(TextEncoding, CutsByTheFilesUnitsWithoutSplittingACharacter) {
  // "ab" then a two-byte, a three-byte and a four-byte character.
  const std::string text = "ab\xD0\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";
  // In a UTF-8 file each character is one unit.
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf8, 2), "ab");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf8, 3), "ab\xD0\xBC");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf8, 4), "ab\xD0\xBC\xE2\x82\xAC");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf8, 5), text);
  // In a UTF-16 file too, but for the four-byte one, which is two.
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf16, 4), "ab\xD0\xBC\xE2\x82\xAC");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf16, 5), "ab\xD0\xBC\xE2\x82\xAC");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf16, 6), text);
  EXPECT_EQ(CutToUnits("\xEC\xE0\xF2", TextEncoding::Cp1251, 2), "\xEC\xE0");
  // An ill-formed byte is a character of its own: a stray continuation byte,
  // a lead without its continuation, a surrogate's and an overlong form's
  // bytes.
  const std::pair<std::string, std::string> illFormed[] = {
      {"\x80\x80"
       "ab",
       "\x80\x80"
       "a"},
      {"\xD0"
       "a\xD0\xBC",
       "\xD0"
       "a\xD0\xBC"},
      {"\xED\xA0\x80"
       "a",
       "\xED\xA0\x80"},
      {"\xC0\xAF"
       "ab",
       "\xC0\xAF"
       "a"},
  };
  for (const auto& [bytes, cut] : illFormed) {
    EXPECT_EQ(CutToUnits(bytes, TextEncoding::Utf8, 3), cut) << testing::PrintToString(bytes);
  }
}

// UTF-8 checked one sequence at a time against the table of well-formed
// byte sequences: each row gives the range of the first byte, then the range
// of each byte after it.
bool PlainIsValidUtf8(std::string_view s) {
  struct Range {
    unsigned char low;
    unsigned char high;
  };
  struct Row {
    Range bytes[4];
    std::size_t length;
  };
  static constexpr Range kTail = {0x80, 0xBF};
  static constexpr Row kRows[] = {
      {{{0x00, 0x7F}}, 1},
      {{{0xC2, 0xDF}, kTail}, 2},
      {{{0xE0, 0xE0}, {0xA0, 0xBF}, kTail}, 3},
      {{{0xE1, 0xEC}, kTail, kTail}, 3},
      {{{0xED, 0xED}, {0x80, 0x9F}, kTail}, 3},
      {{{0xEE, 0xEF}, kTail, kTail}, 3},
      {{{0xF0, 0xF0}, {0x90, 0xBF}, kTail, kTail}, 4},
      {{{0xF1, 0xF3}, kTail, kTail, kTail}, 4},
      {{{0xF4, 0xF4}, {0x80, 0x8F}, kTail, kTail}, 4},
  };
  auto matches = [](const Row& row, std::string_view at) {
    if (at.size() < row.length) return false;
    for (std::size_t i = 0; i < row.length; ++i) {
      const auto b = static_cast<unsigned char>(at[i]);
      if (b < row.bytes[i].low || b > row.bytes[i].high) return false;
    }
    return true;
  };
  while (!s.empty()) {
    const Row* found = nullptr;
    for (const Row& row : kRows) {
      if (matches(row, s)) {
        found = &row;
        break;
      }
    }
    if (found == nullptr) return false;
    s.remove_prefix(found->length);
  }
  return true;
}

TEST(TextEncoding, FastUtf8CheckAgreesWithThePlainOne) {
  // Runs of ASCII, Cyrillic and other pieces, some broken, at every alignment,
  // up to a few hundred bytes, so that every block size is met.
  const char* const sound[] = {
      "a",
      "bc",
      " \"=",
      "\xD0\xBC",
      "\xD1\x8F",
      "\xC2\x80",
      "\xDF\xBF",
      "\xE2\x82\xAC",
      "\xF0\x9F\x98\x80",
      "\xE0\xA0\x80",
      "\xED\x9F\xBF",
      "\xEF\xBF\xBD",
      "\xF0\x90\x80\x80",
      "\xF4\x8F\xBF\xBF",
  };
  // Cut short, overlong, surrogates, above U+10FFFF, never a lead.
  const char* const broken[] = {
      "\xD0",
      "\xBC",
      "\xC0\x80",
      "\xC1\xBF",
      "\xE0\x80\x80",
      "\xE0\x9F\xBF",
      "\xED\xA0\x80",
      "\xF0\x80\x80\x80",
      "\xF0\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80",
      "\xFF",
      "\xE2\x82",
      "\xE0\xA0",
      "\xC0",
      "\xF0\x9F\x98",
  };
  // The first seven sound pieces are ASCII and two-byte sequences, as most of
  // a word file is: every other round is made of those alone, with a broken
  // piece in one place of a hundred, for the paths that take whole blocks of
  // such text at once.
  constexpr std::size_t kShortPieces = 7;
  std::uint64_t seed = 7;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const bool shortOnly = round % 2 == 1;
    const int count = 1 + static_cast<int>(seed % 100);
    for (int i = 0; i < count; ++i) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      const auto pick = (seed >> 40);
      // Mostly sound pieces, now and then a broken one.
      if ((seed >> 33) % 100 < (shortOnly ? 99 : 95)) {
        text += sound[pick % (shortOnly ? kShortPieces : std::size(sound))];
      } else {
        text += broken[pick % std::size(broken)];
      }
    }
    const bool valid = PlainIsValidUtf8(text);
    ASSERT_EQ(IsValidUtf8(text), valid) << testing::PrintToString(text);
    ASSERT_EQ(IsValidUtf8Plain(text), valid) << testing::PrintToString(text);
  }
  // Each broken piece, alone and after a lead byte, at every place of a
  // text of Cyrillic letters and spaces long enough for every block size.
  std::string letters;
  while (letters.size() < 200) letters += "\xD0\xB0\xD1\x8F ";
  for (const char* piece : broken) {
    for (const std::string& inserted : {std::string(piece), "\xD0" + std::string(piece)}) {
      for (std::size_t at = 0; at < letters.size(); at += Utf8SequenceLength(letters.substr(at))) {
        const std::string text = letters.substr(0, at) + inserted + letters.substr(at);
        const bool valid = PlainIsValidUtf8(text);
        ASSERT_EQ(IsValidUtf8(text), valid) << testing::PrintToString(text);
        ASSERT_EQ(IsValidUtf8Plain(text), valid) << testing::PrintToString(text);
        ASSERT_EQ(IsValidUtf8Plain(text), valid) << testing::PrintToString(text);
      }
    }
  }
}

TEST(TextEncoding, IllFormedUtf8LeavesAsReplacementCharacters) {
  EXPECT_EQ(SanitizeUtf8("a\xFF"
                         "b\xD0"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  EXPECT_EQ(SanitizeUtf8("\xD0\xBC"), "\xD0\xBC");
  EXPECT_TRUE(IsValidUtf8(SanitizeUtf8("\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80")));
}

}  // namespace
}  // namespace rugo
