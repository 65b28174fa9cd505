#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "engine/TextEncoding.h"

namespace rugo {
namespace {

// glibc's converter's answer for one Windows-1251 byte; U+FFFD where it has
// none.
std::string IconvCp1251(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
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

TEST(TextEncoding, Cp1251AgreesWithIconvOnEveryByte) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string byte(1, static_cast<char>(b));
    const std::string expected = IconvCp1251(static_cast<unsigned char>(b));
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
    const DecodedText decoded = DecodeFileBytes(c.bytes);
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_EQ(decoded.text, c.text);
  }
}

TEST(TextEncoding, CutsByTheFilesUnitsWithoutSplittingACharacter) {
  // "ab" then a two-byte, a three-byte and a four-byte character.
  const std::string text = "ab\xD0\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf8, 3), "ab");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf8, 4), "ab\xD0\xBC");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf8, 10), "ab\xD0\xBC\xE2\x82\xAC");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf8, 11), text);
  // In a UTF-16 file each character is one unit, the four-byte one two.
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf16, 4), "ab\xD0\xBC\xE2\x82\xAC");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf16, 5), "ab\xD0\xBC\xE2\x82\xAC");
  EXPECT_EQ(CutToUnits(text, TextEncoding::Utf16, 6), text);
  EXPECT_EQ(CutToUnits("\xEC\xE0\xF2", TextEncoding::Cp1251, 2), "\xEC\xE0");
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
